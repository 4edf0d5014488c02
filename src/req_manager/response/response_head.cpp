#include "req_manager/response/response_head.h"

#include "req_manager/http/header_line.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/http/http_status.h"
#include "req_manager/http/rfc1123.h"

std::string statusLine(int status)
{
    return "HTTP/1.0 " + std::to_string(status).append(" ").append(httpStatus::getString(status)).append("\r\n");
}

std::string writeResponseHead(const ResponseHead& head, std::time_t now)
{
    constexpr std::size_t kUsualSize = 512;
    const std::string date = tsi_mkrfc1123(now);
    std::string text = statusLine(head.status);
    text.reserve(kUsualSize);

    if (head.origin && head.origin->has(HeaderId::Server))
        appendHeaderLine(text, "Server", head.origin->getValue(HeaderId::Server));
    appendHeaderLine(text, "Last-Modified", date);
    if (head.contentLength)
        appendHeaderLine(text, "Content-Length", std::to_string(*head.contentLength));
    if (!head.origin || !head.hasOriginsType)
        appendHeaderLine(text, "Content-Type", "text/html");
    else if (head.origin->has(HeaderId::ContentType))
        appendHeaderLine(text, "Content-Type", head.origin->getValue(HeaderId::ContentType));
    if (head.downstreamTtl)
        appendHeaderLine(text, "Edge-Control", "downstream-ttl=" + std::to_string(*head.downstreamTtl));
    if (head.processingTime)
        appendHeaderLine(text, "ProcessingTime", std::to_string(*head.processingTime));
    appendHeaderLine(text, "Date", date);
    appendHeaderLine(text, "X-Ombrix-TSIS-Flitload", std::to_string(head.flits));

    const auto wellNamed = [](HeaderId, std::string_view name) { return isHeaderName(name); };
    const bool skipCacheControl = head.downstreamTtl.has_value();
    text += head.origin ? head.origin->cloneHeaders(skipCacheControl, /* forAppServer */ false, wellNamed) : "\r\n";
    return text;
}
