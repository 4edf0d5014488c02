#include "req_manager/steps/message_parsing.h"

#include "req_manager/http/http_parser.h"
#include "server_core/metadata.h"

#include <utility>

namespace {

bool parseMessage(const icapInfo& record, std::unique_ptr<BufferStack> message, std::shared_ptr<HttpParser>& parser,
                  std::shared_ptr<HttpHeaders>& headers)
{
    const HttpParser::Options options{isMetadataOn(Metadata::EsiLegacyUrlCoding), record.has(icapInfo::SecureUri)};
    parser = std::make_shared<HttpParser>(std::move(message), options);
    const bool parsed = parser->parse();
    headers = parser->takeHeaders();
    return parsed;
}

} // namespace

bool parseClientRequest(ThreadState& state)
{
    icapInfo& record = *state.m_icapInfo;
    return parseMessage(record, std::move(record.request), state.m_reqParser, state.m_reqHeaders);
}

bool parseOriginResponse(ThreadState& state)
{
    icapInfo& record = *state.m_icapInfo;
    return parseMessage(record, std::move(record.response), state.m_respParser, state.m_respHeaders);
}

MessageBodies postParseCleanUp(ThreadState& state)
{
    MessageBodies bodies;
    if (const auto parser = std::exchange(state.m_reqParser, nullptr)) {
        if (const std::unique_ptr<BufferStack> entity = parser->takeBody(); !entity->empty())
            bodies.entity = entity->toString();
    }
    if (const auto parser = std::exchange(state.m_respParser, nullptr))
        bodies.body = parser->takeBody();
    return bodies;
}
