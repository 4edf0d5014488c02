#include "req_manager/steps/message_parsing.h"

#include "req_manager/http/http_parser.h"
#include "scheduler/steps.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"

#include <utility>

namespace {

std::shared_ptr<HttpParser> makeParser(ThreadState& state, std::unique_ptr<BufferStack> message, Step continuation)
{
    const HttpParser::Options options{.legacyUrlCoding = isMetadataOn(Metadata::EsiLegacyUrlCoding),
                                      .httpsUri = state.m_icapInfo->has(icapInfo::SecureUri),
                                      .job = &state,
                                      .continuation = continuation};
    return std::make_shared<HttpParser>(std::move(message), options);
}

/// The request is parsed before the response.
HttpParser& currentParser(ThreadState& state)
{
    return state.m_respParser ? *state.m_respParser : *state.m_reqParser;
}

int continueAfterParse(ThreadState& state, int result)
{
    return queueStep(&state, currentParser(state).continuation(), nullptr, nullptr, nullptr, result);
}

int runCurrentParser(ThreadState& state)
{
    HttpParser& parser = currentParser(state);
    const bool parsed = parser.parse();
    (state.m_respParser ? state.m_respHeaders : state.m_reqHeaders) = parser.takeHeaders();
    return continueAfterParse(state, parsed ? kParsed : kNotParsed);
}

} // namespace

int parseClientRequest(ThreadState& state, Step continuation)
{
    state.m_reqParser = makeParser(state, std::move(state.m_icapInfo->request), continuation);
    return runCurrentParser(state);
}

int parseOriginResponse(ThreadState& state, Step continuation)
{
    state.m_respParser = makeParser(state, std::move(state.m_icapInfo->response), continuation);
    return runCurrentParser(state);
}

int parserCallback(ThreadState* state, void*, void* buffer, void* count, int)
{
    DEBUG_DETAIL(HTTPPARSER, "parserCallback - pState = %p, nBytes = %d, BS = %p\n", state, fromArgument(count),
                 buffer);
    std::unique_ptr<BufferStack> message(static_cast<BufferStack*>(buffer));
    if (!message || fromArgument(count) <= 0)
        return continueAfterParse(*state, kNotParsed);
    currentParser(*state).supply(std::move(message));
    return runCurrentParser(*state);
}

MessageBodies postParseCleanUp(ThreadState& state)
{
    MessageBodies bodies;
    if (const auto parser = std::exchange(state.m_reqParser, nullptr)) {
        if (const std::unique_ptr<BufferStack> entity = parser->takeBody(); !entity->empty())
            bodies.entity = entity->toString();
    }
    if (const auto parser = std::exchange(state.m_respParser, nullptr)) {
        DEBUG_DETAIL(REQMANAGER, "postParseCleanUp() - %p \n", &state);
        bodies.body = parser->takeBody();
        if (bodies.body->empty())
            DEBUG_DETAIL(REQMANAGER, "null pNewBuffer nOffset=%d pBufferLen=%d\n", parser->bodyOffset(),
                         parser->bodyOffset());
    }
    return bodies;
}
