#include "req_manager/steps/request_steps.h"

#include "req_manager/factory/processor_factory.h"
#include "req_manager/request_manager.h"
#include "req_manager/steps/message_parsing.h"
#include "server_core/host_calls.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"

namespace {

int endWithoutResponse(ThreadState& state, int32_t requestNumber, processorType type = UNKNOWN_PROCESSOR)
{
    const tsi_work_type ending = isApplicationServer(type) ? tsi_work_type::ApplicationServer : tsi_work_type::Response;
    appendCorvoWQ(createCorvoWork(nullptr, nullptr, state.m_connection, ending, requestNumber));
    return kJobFinished;
}

ProcessorChain choosePageChain(const icapInfo& record)
{
    ProcessorChain chain;
    const std::string_view text = getMetadataText(Metadata::VcxFull).value_or("");
    if (!getProcessorList(text, chain))
        DEBUG_WARNING(REQMANAGER, "Unknown name in processor chain '%.*s': answering as a health check\n",
                      FORMAT_VIEW(text));
    if (chain.empty())
        chain.append(getProcTypeFromURI(record.processorUrl));
    return chain;
}

std::unique_ptr<RequestManager> createNewProcessor(const ThreadState& state, processorType type)
{
    if (checkProcessorAuthorized(type, &state))
        return makeProcessor(type, ProcessorUse::Page);
    DEBUG_TRACE(REQMANAGER, "RequestManager::createNewProcessor() - processor type '%s' not allowed",
                processorName(type));
    return nullptr;
}

int processTSI(ThreadState* state, void*, void*, void*, int result)
{
    DEBUG_DETAIL(REQMANAGER, "processTSI() - %p \n", state);
    const icapInfo& record = *state->m_icapInfo;
    if (result != kParsed) {
        DEBUG_DETAIL(REQMANAGER, "processTSI() ERROR returned from parser. calling exit chain on %p \n", state);
        return endWithoutResponse(*state, record.requestNumber);
    }
    DEBUG_DETAIL(REQMANAGER, "processTSI() REQUEST_ICAP_RESPONSE_MOD pState = %p ICAP-URI = %s\n", state,
                 record.processorUrl.c_str());

    MessageBodies bodies = postParseCleanUp(*state);
    ProcessorChain chain = choosePageChain(record);
    std::unique_ptr<RequestManager> processor = createNewProcessor(*state, chain.front());
    // Metadata may have named a processor for a request that came without an origin's response.
    if (!processor || (!bodies.body && hasOwnPageClass(chain.front())))
        return endWithoutResponse(*state, record.requestNumber, chain.front());
    if (!RequestManager::startPage(std::move(processor), *state, std::move(chain), std::move(bodies.body),
                                   std::move(bodies.entity)))
        return endWithoutResponse(*state, record.requestNumber);
    return kJobContinues;
}

int parseResponse(ThreadState* state, void*, void*, void*, int result)
{
    if (result != kParsed) {
        DEBUG_DETAIL(REQMANAGER, "parseResponse() ERROR returned from parser. calling exit chain on %p \n", state);
        return endWithoutResponse(*state, state->m_icapInfo->requestNumber);
    }
    return parseOriginResponse(*state, processTSI);
}

bool isAborted(const ThreadState& state)
{
    if (!isConnectionAborted(state.m_connection))
        return false;
    DEBUG_WARNING(REQMANAGER, "Dropping request %p because corvo has aborted\n", &state);
    return true;
}

} // namespace

int parseRequest(ThreadState* state, void*, void*, void*, int error)
{
    FRAG_ASSERT(state->m_icapInfo != nullptr);
    const icapInfo& record = *state->m_icapInfo;
    if (record.processorUrl.empty())
        return endWithoutResponse(*state, 0);

    const processorType type = getProcTypeFromURI(record.processorUrl);
    const bool complete =
        holdsBytes(record.request.get()) && (!needsOriginResponse(type) || holdsBytes(record.response.get()));
    if (isAborted(*state) || !complete || error != 0)
        return endWithoutResponse(*state, 0, type);
    return parseClientRequest(*state, needsOriginResponse(type) ? parseResponse : processTSI);
}

RequestHooks requestLayerHooks()
{
    return {
        .parseRequest = parseRequest,
        .rootJobOf = [](const RequestManager& request) { return &request.getRootParent().threadState(); },
        .preReportCpuFlits =
            [](RequestManager& request) { request.preReportFlits(request.calculateFlits(/* cpuOnly */ true)); },
    };
}
