#include "processors/zps_processor.h"

#include "pyemul/values.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/url/uri_parser.h"
#include "server_core/host_calls.h"
#include "server_core/metadata.h"
#include "server_core/tsi_config.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"
#include "utils/text/markup_escape.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <sys/time.h>

namespace {

constexpr std::string_view kDebuggingId = "00000000000000000000";

/// The first value of the query parameter "url", decoded.
std::optional<std::string> urlParameter(std::string_view query)
{
    const Ref<DHeader> parameters = DHeader::newDHeader('&', rfc1738_unescape);
    parameters->addPairsList(query);
    DObject* value = parameters->getItemString("url");
    if (!value)
        return std::nullopt;
    const DList* repeated = asDListOrNull(value);
    return std::string(textOf(repeated ? repeated->items().front().get() : value));
}

/// A blank or a line end would let the client shape the request that we send.
bool breaksARequestLine(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

int64_t contentLengthOf(const HttpHeaders& response)
{
    const std::string_view text = response.getValue(HeaderId::ContentLength);
    int64_t length = 0;
    std::from_chars(text.data(), text.data() + text.size(), length);
    return length;
}

std::string newParcelId()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return formatText("%08x%09ld%03ld", globalConfig().host_id.s_addr, now.tv_sec, now.tv_usec / 1000);
}

} // namespace

void ZPSProcessor::processRequest()
{
    DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.processRequest(%s) pState = %p\n", name().c_str(), &threadState());
    if (transType() == TransType::FetchedResponse)
        return reportSize();
    if (!readTargetUrl())
        return sendResponse(HttpStatus::BadRequest);
    readFromCorvoAsync();
}

void ZPSProcessor::reportSize()
{
    const HttpHeaders& response = *responseHeaders();
    if (HttpStatus::isSuccess(response.getCode()))
        m_size = contentLengthOf(response);
    finishWith(response.getCode());
}

bool ZPSProcessor::readTargetUrl()
{
    const std::optional<std::string> url = urlParameter(getRootParentHttpReqHeaders().getQueryString());
    if (!url || std::ranges::any_of(*url, breaksARequestLine)) {
        DEBUG_TRACE(REQMANAGER, "ZPSProcessor.processRequest(%s) Error: no URL.", name().c_str());
        return false;
    }
    m_targetUrl = "http://" + *url;
    return true;
}

void ZPSProcessor::readFromCorvoAsync()
{
    DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.readFromCorvoAsync(%s) nReadType = %d\n", name().c_str(), hasReadError());
    if (!hasReadError())
        return continueWith<&ZPSProcessor::processZPS>();
    DEBUG_VERBOSE(REQMANAGER, "ZPSProcessor.readFromCorvoAsync(%s) failed on response read\n", name().c_str());
    sendResponse(HttpStatus::BadGateway);
}

void ZPSProcessor::processZPS()
{
    DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.processZPS(%s)\n", name().c_str());
    if (!scanForZpsTag()) {
        DEBUG_DETAIL(REQMANAGER,
                     "ZPSProcessor.processZPS: zps tag was not found infile. Exiting with error code 500\n");
        sendResponse(HttpStatus::InternalServerError);
    } else if (!askForSize()) {
        DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.createChild(): failed to create child ZPSProcessor.\n");
        sendResponse(HttpStatus::InternalServerError);
    }
}

bool ZPSProcessor::scanForZpsTag()
{
    DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.scanForZpsTag(%s)\n", name().c_str());
    const std::string marker = rfc1738_unescape(getMetadataText(Metadata::Zpstag).value());
    const std::size_t at = output() ? output()->flatten().rfind(marker) : marker.npos;
    if (at == marker.npos)
        return false;
    m_markerOffset = static_cast<int>(at);
    m_markerLength = static_cast<int>(marker.size());
    return true;
}

bool ZPSProcessor::askForSize()
{
    Include head{.method = HttpMethod::Head};
    head.setTarget(UriParser(m_targetUrl, nullptr, &debug()));
    if (!head.hasTarget())
        return false;

    RequestManager* child = createChild(std::move(head));
    if (child)
        startChild(*child);
    return child != nullptr;
}

void ZPSProcessor::handleChildNotification(RequestManager& child)
{
    if (const auto* answered = dynamic_cast<const ZPSProcessor*>(&child))
        m_size = answered->m_size;
    DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.handleChildNotification(%s) code=%d size=%" PRId64 "\n", name().c_str(),
                 child.status(), m_size);
    sendResponse(status());
}

void ZPSProcessor::sendResponse(int result)
{
    DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.sendResponse(%s) code=%d", name().c_str(), result);
    setStatus(result);
    if (result == HttpStatus::Ok) {
        DEBUG_VERBOSE(REQMANAGER, "ZPSProcessor.sendResponse: HTTP_OK\n");
        assembleReplyBS();
    } else {
        DEBUG_VERBOSE(REQMANAGER, "ZPSProcessor.sendResponse: ERROR\n");
        setOutput(nullptr);
    }
    queueNotifyParent();
}

void ZPSProcessor::assembleReplyBS()
{
    DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.assembleReplyBS(%s)\n", name().c_str());
    const std::string id = debug().isDebugging() ? std::string(kDebuggingId) : newParcelId();
    const std::string url = xmlEscape(m_targetUrl);
    std::string parcel = formatText("<parcel xmlns=\"%s/zonal_parcel_service\" id =\"{%s}\">\n"
                                    "\t<download url=\"%s\" size=\"%" PRId64 "\"/>\n"
                                    "</parcel>",
                                    globalConfig().zps_namespace_host.c_str(), id.c_str(), url.c_str(), m_size);
    output()->remove(m_markerOffset, m_markerLength);
    output()->insertOwned(std::move(parcel), m_markerOffset);
    DEBUG_VERBOSE(REQMANAGER, "ZPSProcessor.assembleReplyBS: id=%s, size=%" PRId64 ", url=%s\n", id.c_str(), m_size,
                  url.c_str());
}

std::string ZPSProcessor::xmlEscape(const std::string& text) const
{
    std::string escaped = escapeMarkup(text, EscapedQuotes::Both);
    if (escaped != text)
        DEBUG_DETAIL(REQMANAGER, "ZPSProcessor.xmlEscape(%s) string=%s", name().c_str(), text.c_str());
    return escaped;
}
