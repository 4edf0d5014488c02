// How a root answers its client.

#include "req_manager/http/http_headers.h"
#include "req_manager/request_manager.h"
#include "req_manager/response/error_page.h"
#include "req_manager/response/response_head.h"
#include "req_manager/steps/body_charset.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"

void RequestManager::answerClient()
{
    // Catches a request that ended without a usable result: a status that isn't final, or a 200
    // with no output, becomes a 500 and so gets the error page below.
    if (!HttpStatus::isFinal(status()) || (status() == HttpStatus::Ok && !m_output)) {
        setStatus(HttpStatus::InternalServerError);
        m_features.set(Feature::Failed);
    }
    m_features.joinChildFeatures(m_features, nullptr);

    if (status() == HttpStatus::Ok) {
        // The origin's own error or redirect page has been assembled, and is still that.
        const HttpHeaders* origin = responseHeaders();
        return sendResponse(origin && HttpStatus::isFinal(origin->getCode()) ? origin->getCode() : status());
    }
    // Even a root that passes its status through needs a body, since `sendResponse` dereferences
    // `m_output`.
    if (!m_passesStatusThrough || !m_output)
        m_output = generateErrorPageBody(status());
    sendResponse(status());
}

// Skips the checks and the error page of `answerClient`, so the caller must have set an output and
// have no children pending. The origin's code isn't consulted either.
void RequestManager::sendTSIResponse()
{
    FRAG_ASSERT(isRoot() && m_children.empty() && m_output);
    sendResponse(status());
}

// The order matters. The output is encoded before the head is written, because the content length
// must be that of the converted bytes, and the head goes into the output before that is moved into
// the item. `sentStatus` can differ from `status()`. The request no longer exists on return.
void RequestManager::sendResponse(int sentStatus)
{
    DEBUG_DETAIL(REQMANAGER, "RequestManager.sendTSIResponse(%s) pState = %p Request = %s\n", name().c_str(),
                 m_place.state, icap()->uri.c_str());
    logRequest(sentStatus);
    // Has to come before `makeEndingItem`, which copies the features into the item.
    if (threadState().cpuUsageExceeded(/* running */ false))
        m_features.set(Feature::ResourceBoundHit);
    encodeOutput();
    addTSIResponseHeaders(sentStatus);

    notifyCorvoStruct item = makeEndingItem(tsi_work_type::Response);
    item.buffer = takeOutput();
    item.cpuMilliseconds = threadState().getCpuUsage();
    appendCorvoWQ(std::move(item));
    processExit();
}

void RequestManager::processExit()
{
    DEBUG_DETAIL(REQMANAGER, "Processor::processExit(%s) pState = %p\n", name().c_str(), m_place.state);
    extCleanUpProcessor();
}

// The output is UTF-8 only when a charset is set; otherwise it goes out untouched. A failed
// conversion is logged and doesn't stop the response.
void RequestManager::encodeOutput()
{
    if (isSingleByte())
        DEBUG_DETAIL(REQMANAGER, "sendTSIResponse() Returning single-byte resposne. pState = %p\n", m_place.state);
    else if (convertFromUtf8(*m_output, m_charset))
        DEBUG_DETAIL(REQMANAGER, "sendTSIResponse() Transcoded from UTF8 to %s. pState = %p\n", m_charset.c_str(),
                     m_place.state);
    else
        DEBUG_DETAIL(REQMANAGER, "sendTSIResponse() ERROR Transcoding from UTF8 to %s. pState = %p\n",
                     m_charset.c_str(), m_place.state);
}

// Puts the response head in front of the body, in the same buffer. Both the client's request
// headers and an output must exist.
void RequestManager::addTSIResponseHeaders(int sentStatus)
{
    DEBUG_DETAIL(REQMANAGER, "RequestManager.addTSIResponseHeaders(%s) pState = %p\n", name().c_str(), m_place.state);
    ResponseHead head{.status = sentStatus, .origin = responseHeaders(), .flits = calculateFlits(/* cpuOnly */ false)};
    // Judged by `status()`, not by `sentStatus`: an origin's 404 page that was assembled
    // successfully is sent as 404, but `status()` is 200 and the body still has the origin's type.
    head.hasOriginsType = HttpStatus::isSuccess(status());
    // An answer to HEAD has no body, and its length is left unset rather than given as 0. For
    // other methods the length is taken now, before the head is inserted, so that it counts the
    // body alone.
    if (requestHeaders()->getMethod() == HttpMethod::Head)
        m_output->clear();
    else
        head.contentLength = m_output->length();
    if (isMetadataOn(Metadata::ComputeDownstreamTtl))
        head.downstreamTtl = icap()->downstreamTtl;
    if (isMetadataOn(Metadata::DisplayProcessingTime))
        head.processingTime = threadState().getCpuUsage();

    std::string block = writeResponseHead(head, std::time(nullptr));
    DEBUG_DETAIL(REQMANAGER, "Reporting %d flits   CpCode = %d\n", head.flits, cpcode());
    DEBUG_DETAIL(REQMANAGER,
                 "RequestManager.addTSIResponseHeaders(%s) nPerReqOvh = %d nPerByteOvh = %d nTotalFileSize = %d "
                 "bslen = %d nFlitLoad = %d ruse = %ld\n",
                 name().c_str(), getPerRequestOverhead(), getPerByteOverhead(), getTotalFileSize(), m_output->length(),
                 head.flits, threadState().getCpuUsage());
    DEBUG_VERBOSE(REQMANAGER, "Outbound Response: \n%s\n", block.c_str());
    // Comes after the log line above, because the move gives the text away.
    m_output->insertOwned(std::move(block), 0);
}

// Builds the last item for a request: a `Response` from `sendResponse`, or a `RequestFinished` for
// a child from `extCleanUpProcessor`.
notifyCorvoStruct RequestManager::makeEndingItem(tsi_work_type type)
{
    notifyCorvoStruct item = createCorvoWork(nullptr, nullptr, threadState().m_connection, type, m_place.requestNumber);
    item.featuresText = formatFeatures();
    // Bits that are set in the metadata value are removed: features 0x7 with a mask of 0x2 are
    // reported as 0x5. The text form above is not masked.
    item.featureBits = m_features.word(0) & ~static_cast<uint32_t>(getMetadata(Metadata::MaskEsiQueryColumn));
    item.debugText = m_debug.detach();
    return item;
}

// CPU time is kept on the thread state, not per request, and is given for the root only; a child's
// features are formatted without it.
std::string RequestManager::formatFeatures()
{
    return m_features.format(name(), isRoot() ? static_cast<int>(threadState().getCpuUsage()) : Features::kNoCpuTime);
}

// `sentStatus` is what the client gets and not always `status()`; a child passes its own status.
void RequestManager::logRequest(int sentStatus)
{
    DEBUG_TRACE(REQMANAGER, "REQUEST=%s CODE=%d Features=%s CpCode=%d pState=%p Queue=%d\n", getIncUrl().c_str(),
                sentStatus, formatFeatures().c_str(), cpcode(), m_place.state, threadState().getQueueId());
}
