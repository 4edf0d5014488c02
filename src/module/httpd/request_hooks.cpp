#include "module/httpd/request_hooks.h"

#include "module/httpd/apache_request.h"
#include "module/httpd/child_exit.h"
#include "module/httpd/named_hooks.h"
#include "module/httpd/proxy_marks.h"
#include "module/page_handler.h"
#include "module/proxy/proxy_error.h"
#include "module/teamsite.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

#include <mod_core.h>

namespace {

bool isFtp(std::string_view url)
{
    return ascii::startsWithIgnoreCase(url, "ftp:");
}

/// The stock proxy modules' business, and theirs to allow.
bool isForStockProxy(const request_rec* r)
{
    return r->method_number == M_CONNECT || isFtp(viewOf(r->unparsed_uri));
}

/// Null unless this is the sub-request of a fragment.
const char* fragmentUrlOf(const request_rec* r)
{
    return r->main ? apr_table_get(r->main->notes, kFragmentNote) : nullptr;
}

std::optional<std::string> findRoute(const request_rec* r)
{
    if (!teamSite().iw_enabled())
        return findProxyPass(configOf(r->server).routes, viewOf(r->uri));
    const ProxyPass route = teamSite().route();
    return findProxyPass({&route, 1}, viewOf(r->uri));
}

/// Counts Max-Forwards down. False when it allows no further hop.
bool takeAHop(request_rec* r)
{
    const char* header = apr_table_get(r->headers_in, "Max-Forwards");
    if (!header)
        return true;
    const int32_t hops = ascii::parseInt32(header).value;
    if (hops >= 1)
        apr_table_setn(r->headers_in, "Max-Forwards", apr_itoa(r->pool, hops - 1));
    return hops >= 1;
}

/// Apache answers a TRACE that may go no further, or refuses it under "TraceEnable off". Else DECLINED.
int answerTrace(request_rec* r)
{
    const auto* core = static_cast<core_server_config*>(ap_get_core_module_config(r->server->module_config));
    if (r->method_number != M_TRACE || (core->trace_enable != AP_TRACE_DISABLE && takeAHop(r)))
        return DECLINED;
    const int result = ap_send_http_trace(r);
    return result == DONE ? OK : result;
}

int ap_proxyerror(request_rec* r, int status, const char* message)
{
    if (*message) {
        apr_table_setn(r->notes, "error-notes", ap_escape_html(r->pool, message));
        r->status_line = copyToPool(r->pool, ProxyError{status, message}.statusLine());
    }
    return status;
}

int ap_proxy_http_canon(request_rec* r, const char* url)
{
    auto destination = splitTargetUrl(url);
    if (!destination)
        return HTTP_BAD_REQUEST;
    if (r->proxyreq != PROXYREQ_PROXY && r->args)
        destination->target.append("?").append(r->args);
    r->filename = copyToPool(r->pool, std::string(kProxyFilePrefix) + destination->text());
    return OK;
}

int handleHttpUrl(request_rec* r, const char* url)
{
    const EngineAtWork atWork;
    ApacheRequest client(r);
    try {
        ap_proxy_http_handler(client, configOf(r->server), routeOf(r, url));
        return OK;
    } catch (const ProxyError& error) {
        if (const std::string text = error.logText(); !text.empty())
            client.logError(text);
        return ap_proxyerror(r, error.status, error.message.c_str());
    }
}

} // namespace

int detectProxyRequest(request_rec* r) noexcept
{
    if (r->parsed_uri.scheme && !isForStockProxy(r) && !namesThisServer(r, r->unparsed_uri)) {
        r->uri = r->unparsed_uri;
        markProxyRequest(r, PROXYREQ_PROXY, r->uri);
    }
    return DECLINED;
}

int translateProxyPass(request_rec* r) noexcept
{
    const char* fragmentUrl = fragmentUrlOf(r);
    if (fragmentUrl && hasHttpScheme(fragmentUrl)) {
        ap_parse_uri(r, fragmentUrl);
        if (r->status != HTTP_OK)
            return r->status;
        detectProxyRequest(r);
    }
    if (isForStockProxy(r))
        return DECLINED;
    if (r->proxyreq != PROXYREQ_NONE)
        return OK;
    const auto url = findRoute(r);
    if (!url)
        return fragmentUrl ? HTTP_NOT_FOUND : DECLINED;
    markProxyRequest(r, PROXYREQ_REVERSE, *url);
    return OK;
}

int mapProxyRequest(request_rec* r) noexcept
{
    return proxyUrlOf(r) ? OK : DECLINED;
}

int fixupProxyUrl(request_rec* r) noexcept
{
    const char* url = proxyUrlOf(r);
    if (!url || r->method_number == M_CONNECT)
        return DECLINED;
    if (const int status = runNamedHook(kCanonHook, r, url); status != DECLINED)
        return status;
    if (hasHttpScheme(url))
        return ap_proxy_http_canon(r, url);
    const auto [scheme, rest] = splitAtFirst(url, ':');
    return rest && !scheme.empty() ? OK : HTTP_BAD_REQUEST;
}

int fragProxyHandler(request_rec* r) noexcept
{
    const char* url = proxyUrlOf(r);
    if (!url || viewOf(r->handler) != kProxyHandler || r->method_number == M_CONNECT || isFtp(url))
        return DECLINED;
    if (const int status = answerTrace(r); status != DECLINED)
        return status;
    if (const int status = ap_setup_client_block(r, REQUEST_CHUNKED_ERROR); status != OK)
        return status;
    const auto [scheme, rest] = splitAtFirst(url, ':');
    if (!rest)
        return HTTP_BAD_REQUEST;
    if (const int status = runNamedHook(kHandlerHook, r, url, copyToPool(r->pool, scheme)); status != DECLINED)
        return status;
    return hasHttpScheme(url) ? handleHttpUrl(r, url) : HTTP_FORBIDDEN;
}

void fragAddModule()
{
    serveNamedHook(kHttpCanonHook, ap_proxy_http_canon);
    serveNamedHook(kHttpHandlerHook, handleHttpUrl);
    serveNamedHook(kErrorHook, ap_proxyerror);
}
