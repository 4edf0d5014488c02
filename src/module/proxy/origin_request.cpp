#include "module/proxy/origin_request.h"

#include "module/config/server_config.h"
#include "module/module_log.h"
#include "module/proxy/message_head.h"
#include "req_manager/fetch/debug_header.h"
#include "req_manager/http/header_line.h"
#include "server_core/host_calls.h"
#include "server_core/tsi_config.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

constexpr std::string_view kDebugHeader = "X-Ombrix-Debug";

bool isNamed(const HeaderTable::Field& field, std::string_view name)
{
    return ascii::equalsIgnoreCase(field.name, name);
}

bool isOurDebugHeader(const HeaderTable::Field& field)
{
    return isNamed(field, kDebugHeader) && field.value == hostDebugHeaderValue();
}

bool esiDebugHeaderCheck(const HeaderTable& headers)
{
    return std::ranges::any_of(headers.getAll("Cookie"), [](std::string_view cookies) {
        return cookies.find(globalConfig().debug_cookie) != cookies.npos;
    });
}

void dropEntityHeaders(HeaderTable& headers)
{
    headers.remove("Content-Type");
    headers.remove("Content-Length");
}

/// The request line and the header lines that `wanted` accepts, without the empty line.
template <typename Filter>
std::string linesOf(const OriginRequest& request, const std::optional<std::string>& hostLine, Filter wanted)
{
    std::string text = request.method + ' ' + request.target + " HTTP/1.0\r\n";
    text += hostLine.value_or("Host: " + request.host + "\r\n");
    for (const auto& field : request.headers) {
        if (!isNamed(field, "Host") && !isNamed(field, "Proxy-Authorization") && !isOurDebugHeader(field)
            && wanted(field))
            appendHeaderLine(text, field.name, field.value);
    }
    return text;
}

} // namespace

std::optional<OriginRequest> OriginRequest::parseFetch(std::string_view text)
{
    const std::string_view head = text.substr(0, text.find(kEndOfHead));
    const auto [requestLine, headerLines] = splitAtFirst(head, '\n');
    const auto [method, afterMethod] = splitAtFirst(requestLine, ' ');
    const auto [target, version] = splitAtFirst(afterMethod.value_or(""), ' ');
    if ((method != "GET" && method != "POST" && method != "HEAD") || !target.starts_with('/') || !version)
        return std::nullopt;

    OriginRequest request{std::string(method), std::string(target)};
    for (const std::string_view line : Pieces(headerLines.value_or(""), '\n'))
        request.headers.addLine(line);
    request.host = request.headers.get("Host").value_or("");
    request.body = text.substr(std::min(head.size() + kEndOfHead.size(), text.size()));
    return request;
}

void OriginRequest::prepareHeaders(const proxy_server_conf& conf)
{
    headers.clearConnectionTokens();
    headers.remove("If-Modified-Since");
    headers.remove("If-None-Match");
    if (isGet())
        dropEntityHeaders(headers);
    // A partial answer may have to be asked for again, and other methods must not be repeated.
    if (!isGet() && !isHead())
        dropRange();
    ESI_LOG("headers in \n");
    headers.listheaders();

    if (conf.acceptEsi)
        headers.set("Accept-Esi", *conf.acceptEsi);
    if (conf.hostHeader)
        headers.set("Host", *conf.hostHeader);
    if (conf.surrogateHeader)
        headers.set(conf.surrogateHeader->name, conf.surrogateHeader->value);
    if (const auto line = getUpstreamHeader(this))
        headers.addLine(*line);
    if (conf.debugging.value_or(false) || esiDebugHeaderCheck(headers))
        headers.set(kDebugHeader, hostDebugHeaderValue());
}

std::string OriginRequest::sentHead(const std::optional<std::string>& hostLine) const
{
    return linesOf(*this, hostLine, [](const auto& field) { return !isNamed(field, "Accept-Encoding"); }) + "\r\n";
}

std::string OriginRequest::recordedText() const
{
    std::string text = linesOf(
        *this, std::nullopt, [](const auto& field) { return !isNamed(field, "Range") && !isNamed(field, "If-Range"); });
    if (std::ranges::any_of(headers, isOurDebugHeader))
        appendHeaderLine(text, kDebugHeader, hostDebugHeaderValue());
    text.append("\r\n").append(body);
    return text;
}

bool OriginRequest::dropRange()
{
    const bool hadRange = headers.has("Range");
    headers.remove("Range");
    headers.remove("If-Range");
    return hadRange;
}

void OriginRequest::redirectTo(std::string newTarget)
{
    method = "GET";
    host.clear();
    target = std::move(newTarget);
    dropEntityHeaders(headers);
    body.clear();
}
