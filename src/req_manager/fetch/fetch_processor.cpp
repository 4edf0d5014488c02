#include "req_manager/fetch/fetch_processor.h"

#include "pyemul/dstring.h"
#include "req_manager/cookies/same_site.h"
#include "req_manager/diagnostics/request_messages.h"
#include "req_manager/factory/processor_factory.h"
#include "req_manager/fetch/fetch_text.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/steps/message_parsing.h"
#include "req_manager/variables/tsi_name_space.h"
#include "server_core/host_calls.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"

namespace {

constexpr int32_t kDocumentFetch = 1;

/// Every document that a processor of this kind fetches is of its own kind.
bool imposesItsKind(processorType type)
{
    return type == XSLT_PROCESSOR || type == ZPS_PROCESSOR;
}

bool includesAnyKind(processorType type)
{
    return type == ESI_PROCESSOR || type == VQS_PROCESSOR;
}

bool isDecodedAsFragment(processorType type)
{
    return type == ESI_PROCESSOR || type == NOOP_PROCESSOR || type == OMBRIZER_PROCESSOR;
}

} // namespace

void FetchProcessor::fetchURL()
{
    describeFetch();
    initRequest();
}

void FetchProcessor::describeFetch()
{
    auto fetch = std::make_shared<HttpHeaders>();
    fetch->setMethod(m_include.method);
    fetch->setVersion(1.0F);
    fetch->insert(HeaderId::Host, m_include.host);
    fetch->setPath(m_include.path);
    fetch->setQueryString(m_include.query);
    if (m_include.entity)
        fetch->insert(HeaderId::ContentType, kFormContentType);
    threadState().m_reqHeaders = std::move(fetch);
}

void FetchProcessor::initRequest()
{
    DEBUG_DETAIL(REQMANAGER, "RequestManager.initRequest()\n");
    const RequestManager& root = getRootParent();
    const Ref<DObject> address = root.nameSpace()->lookup("REMOTE_ADDR");
    std::optional<std::string> text = writeFetchText(m_include,
                                                     {.clientRequest = getRootParentHttpReqHeaders(),
                                                      .clientAddress = textOf(address.get()),
                                                      .extraLines = root.getRequestHeaders(*this),
                                                      .hostHasFailAction = !root.icap()->has(icapInfo::NoFailAction)});
    if (!text)
        return finishWith(HttpStatus::InternalServerError);

    DEBUG_VERBOSE(REQMANAGER, "Sending fragment request to corvo for request %x\n", m_place.requestNumber);
    threadState().setNewCallback(extReceiveCorvoResponse);
    notifyCorvoStruct item = createCorvoWork(BufferStack::NewBufferStack(std::move(*text)), m_place.state, nullptr,
                                             tsi_work_type::Fetch, m_place.requestNumber);
    item.sslReference = sslci_take_ref(root.icap()->sslReference);
    item.maxwait = m_include.maxwait;
    item.fetchKind = kDocumentFetch;
    item.secure = m_include.https || checkSSLRequest();
    appendCorvoWQ(std::move(item));
}

int FetchProcessor::extReceiveCorvoResponse(ThreadState* state, void*, void*, void*, int error)
{
    static_cast<FetchProcessor*>(state->m_requestManager)->receiveCorvoResponse(error);
    return kJobContinues;
}

void FetchProcessor::receiveCorvoResponse(int error)
{
    DEBUG_DETAIL(REQMANAGER, "receiveCorvoResponse(%s) pChildState = %p err = %d\n", name().c_str(), m_place.state,
                 error);
    m_progress.transType = TransType::FetchedResponse;
    if (error != 0 || !icap() || !holdsBytes(icap()->response.get()))
        return failToRead(HttpStatus::InternalServerError);

    DEBUG_DETAIL(REQMANAGER, "receiveCorvoRequest() calling parse() pState = %p pArg3 = %d\n", m_place.state,
                 static_cast<int>(transType()));
    parseOriginResponse(threadState(), extProcessCorvoResponse);
}

int FetchProcessor::extProcessCorvoResponse(ThreadState* state, void*, void*, void*, int parseResult)
{
    static_cast<FetchProcessor*>(state->m_requestManager)->processCorvoResponse(parseResult);
    return kJobContinues;
}

void FetchProcessor::processCorvoResponse(int parseResult)
{
    DEBUG_DETAIL(REQMANAGER, "processCorvoResponse() pState = %p \n", m_place.state);
    m_output = postParseCleanUp(threadState()).body;
    const int32_t bodyLength = m_output->length();
    m_debug.setDebugSettings(getRootParentHttpReqHeaders().getValue(HeaderId::Debug));

    const processorType namedByInclude = getProcType();
    const processorType type = establishNewProcType();
    if (parseResult != kParsed || (isDecodedAsFragment(type) && !decodeBuffer())) {
        DEBUG_DETAIL(REQMANAGER,
                     "processCorvoResponse() ERROR returned. calling processRequest with ASYNC_IO_ERROR on %p \n",
                     m_place.state);
        return failToRead(HttpStatus::BadGateway);
    }
    if (!checkResponse(bodyLength))
        return failToRead(status());
    // Redirects and errors are the parent's to judge: it may have an alt or an except branch.
    if (responseHeaders()->getCode() > HttpStatus::MultipleChoices)
        return finishWith(responseHeaders()->getCode());
    if (!mayBecome(type, namedByInclude))
        return finishWith(HttpStatus::InternalServerError);
    if (includesAnyKind(type))
        adoptLastLocation();
    becomeProcessor(type);
}

void FetchProcessor::adoptLastLocation()
{
    if (const std::optional<icapInfo::Location>& location = icap()->movedTo) {
        if (location->host != m_include.host)
            m_include.https = location->https;
        m_include.host = location->host;
        m_include.path = location->path;
        describeFetch();
    }
}

void FetchProcessor::failToRead(int failure)
{
    m_progress.readError = true;
    finishWith(failure);
}

processorType FetchProcessor::establishNewProcType()
{
    ProcessorChain& chain = m_progress.chain;
    const processorType parentType = parent()->getProcType();
    if (chain.empty() && imposesItsKind(parentType))
        chain.append(parentType);
    if (chain.empty())
        getProcessorList(icap()->processorChain, chain);
    if (chain.empty() && icap()->hostKind)
        chain.append(static_cast<processorType>(*icap()->hostKind));
    if (chain.empty())
        chain.append(getMetadata(Metadata::InheritProcessorType) == 1 ? parentType : NOOP_PROCESSOR);
    return chain.front();
}

bool FetchProcessor::mayBecome(processorType type, processorType namedByInclude)
{
    TsiDebug& messages = parent()->debug();
    const processorType parentType = parent()->getProcType();
    if (!includesAnyKind(parentType) && type != parentType)
        request_messages::kindDiffersFromParent(messages, parentType, type);
    else if (type == INVALID_PROCESSOR)
        request_messages::unknownProcessorType(messages);
    else if (!checkIncludeAuthorized(namedByInclude))
        request_messages::unprocessedFromOtherHost(messages);
    else if (!imposesItsKind(parentType) && !checkProcessorAuthorized(type, m_place.state))
        request_messages::processorNotAuthorized(messages, /* line */ 0, type);
    else
        return true;
    return false;
}

bool FetchProcessor::checkIncludeAuthorized(processorType namedByInclude) const
{
    if (namedByInclude != NOOP_PROCESSOR || getMetadata(Metadata::StrictNoopDomainChecking) != 1)
        return true;
    const std::string_view pageHost = getRootParentHttpReqHeaders().getValue(HeaderId::Host);
    return !pageHost.empty() && cookiesCompareTLD(m_include.host, pageHost) == 0;
}

void FetchProcessor::becomeProcessor(processorType type)
{
    std::unique_ptr<RequestManager> successor = makeProcessor(type, ProcessorUse::Fragment);
    if (!successor)
        return finishWith(HttpStatus::InternalServerError);

    RequestManager& processor = morphInto(std::move(successor));
    recordProcType(processor.m_features, type);
    processor.childInit();
    processor.setEnvVars();
    processor.processRequest();
}
