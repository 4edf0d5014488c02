#include "module/httpd/apache_request.h"

#include "module/httpd/named_hooks.h"
#include "module/httpd/proxy_marks.h"
#include "module/httpd/tls_stream.h"
#include "module/module_log.h"
#include "module/proxy/proxy_error.h"
#include "req_manager/http/header_line.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/text/ascii.h"

#include <apr_portable.h>
#include <http_vhost.h>

namespace {

/// Markup leaves a page in many short runs, and copying one costs less than a bucket of its own.
constexpr std::size_t kShortestSharedRun = 512;

/// Apache answers 500 in place of a response that has a control character in its head.
char* copyHeadText(apr_pool_t* pool, std::string_view text)
{
    char* copy = copyToPool(pool, text);
    const auto isControl = [](unsigned char c) { return (c < ' ' && c != '\t') || c == '\x7f'; };
    std::replace_if(copy, copy + text.size(), isControl, ' ');
    return copy;
}

/// Closing the socket will then reset the connection.
void resetOnClose(conn_rec* connection)
{
    apr_os_sock_t descriptor;
    const linger atOnce = {1, 0};
    if (apr_socket_t* socket = ap_get_conn_socket(connection);
        socket && apr_os_sock_get(&descriptor, socket) == APR_SUCCESS)
        setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    connection->aborted = 1;
}

/// Normalises a target's path as Apache does, except that ".." stops at the root instead of failing the request.
const char* withinRoot(apr_pool_t* pool, std::string_view target)
{
    const std::size_t pathEnd = std::min(target.find('?'), target.size());
    char* path = apr_pstrmemdup(pool, target.data(), pathEnd);
    if (!ap_normalize_path(path, AP_NORMALIZE_DECODE_UNRESERVED | AP_NORMALIZE_MERGE_SLASHES))
        return copyToPool(pool, target);
    return apr_pstrcat(pool, path, copyToPool(pool, target.substr(pathEnd)), nullptr);
}

} // namespace

Route routeOf(const request_rec* r, std::string_view url)
{
    auto destination = splitTargetUrl(url);
    if (!destination)
        throw ProxyError{HTTP_BAD_REQUEST};
    const char* path = r->proxyreq == PROXYREQ_PROXY ? r->parsed_uri.path : r->uri;
    return {std::move(*destination), path ? path : "/"};
}

bool namesThisServer(request_rec* r, std::string_view url)
{
    const auto named = splitTargetUrl(url);
    if (!named || viewOf(ap_http_scheme(r)) != named->scheme())
        return false;
    const std::string host(named->bareHost());
    if (ap_matches_request_vhost(r, host.c_str(), named->port))
        return true;
    // ServerName need not give the port that we listen on; and a child that fetched from itself would wait in vain.
    const conn_rec* connection = r->connection;
    return named->port == connection->local_addr->port
        && (viewOf(connection->local_ip) == host || ap_matches_request_vhost(r, host.c_str(), r->server->port));
}

HeaderTable ApacheRequest::headers() const
{
    HeaderTable table;
    const apr_array_header_t* entries = apr_table_elts(m_request->headers_in);
    for (const apr_table_entry_t& entry :
         std::span(reinterpret_cast<const apr_table_entry_t*>(entries->elts), entries->nelts)) {
        if (entry.key && entry.val)
            table.add(entry.key, entry.val);
    }
    return table;
}

std::string ApacheRequest::readBody(std::size_t limit)
{
    std::string body;
    if (!ap_should_client_block(m_request))
        return body;
    if (static_cast<std::size_t>(m_request->remaining) > limit)
        throw ProxyError{HTTP_REQUEST_ENTITY_TOO_LARGE};
    char block[HUGE_STRING_LEN];
    while (const long size = ap_get_client_block(m_request, block, sizeof block)) {
        ESI_LOG("i = %ld\n", size);
        if (size < 0)
            throw ProxyError{HTTP_BAD_REQUEST};
        body.append(block, static_cast<std::size_t>(size));
        // An input filter may make a body longer than it was declared.
        if (body.size() > limit)
            throw ProxyError{HTTP_REQUEST_ENTITY_TOO_LARGE};
    }
    return body;
}

// The sub-request passes every phase before the handler's, and is never run: no module can answer it, or write to the
// client.
Route ApacheRequest::lookUpFragment(const std::string& url)
{
    if (namesThisServer(m_request, url))
        return lookUpFragment(originFormOf(url));

    apr_table_setn(m_request->notes, kFragmentNote, url.c_str());
    const std::unique_ptr<request_rec, void (*)(request_rec*)> sub(
        ap_sub_req_lookup_uri(hasHttpScheme(url) ? "/" : withinRoot(m_request->pool, url), m_request, nullptr),
        ap_destroy_sub_req);
    apr_table_unset(m_request->notes, kFragmentNote);

    if (sub->status >= HTTP_BAD_REQUEST)
        throw ProxyError{sub->status};
    const char* destination = proxyUrlOf(sub.get());
    if (sub->status != HTTP_OK || !destination || viewOf(sub->handler) != kProxyHandler)
        throw ProxyError{HTTP_NOT_FOUND};
    if (!hasHttpScheme(destination))
        throw ProxyError{HTTP_FORBIDDEN};
    return routeOf(sub.get(), destination);
}

uint16_t ApacheRequest::defaultPort(uint16_t schemesPort) const
{
    const int port = runNamedHook(kDestinationPortHook, m_request);
    return port > 0 && port <= UINT16_MAX ? static_cast<uint16_t>(port) : schemesPort;
}

std::optional<std::string> ApacheRequest::hostLineFor(const std::string& host, uint16_t port) const
{
    const char* portText = port == DEFAULT_HTTP_PORT ? nullptr : apr_itoa(m_request->pool, port);
    const char* line = runNamedHook(kHostHeaderHook, m_request, host.c_str(), port, portText);
    return line ? std::optional<std::string>(line) : std::nullopt;
}

std::unique_ptr<OriginStream> ApacheRequest::connect(const TargetUrl& origin)
{
    auto socket = SocketStream::connect(origin, timeout());
    const std::string peer = origin.host + ':' + std::to_string(origin.port);
    if (const char* refusal = runNamedHook(kNewConnectionHook, m_request, socket->descriptor(), peer.c_str()))
        throw ProxyError{HTTP_BAD_REQUEST, refusal};
    if (origin.secure)
        return std::make_unique<TlsStream>(m_request, *socket, origin.bareHost(), timeout());
    return socket;
}

std::chrono::milliseconds ApacheRequest::timeout() const
{
    return std::chrono::milliseconds(apr_time_as_msec(m_request->server->timeout));
}

void ApacheRequest::sendHead(const MessageHead& head)
{
    request_rec* r = m_request;
    const bool isErrorDocument = r->prev && r->status != HTTP_OK;
    if (!isErrorDocument) {
        r->status = head.status;
        r->status_line = copyHeadText(r->pool, std::to_string(head.status) + ' ' + head.reason);
    }

    // Forget what other modules have guessed from the file name; and any range is the origin's to serve.
    r->content_type = nullptr;
    r->content_encoding = nullptr;
    r->content_languages = nullptr;
    apr_table_unset(r->headers_in, "Range");

    for (const auto& [name, value] : head.headers) {
        if (ascii::equalsIgnoreCase(name, "Content-Type"))
            ap_set_content_type(r, copyHeadText(r->pool, value));
        else if (isHeaderName(name) && !ascii::equalsIgnoreCase(name, "Transfer-Encoding"))
            apr_table_addn(r->headers_out, copyToPool(r->pool, name), copyHeadText(r->pool, value));
    }
}

bool ApacheRequest::sendPiece(std::string_view piece)
{
    addToOutput(apr_bucket_transient_create(piece.data(), piece.size(), buckets()));
    addToOutput(apr_bucket_flush_create(buckets()));
    return passOutput();
}

void ApacheRequest::finish(const BufferStack& rest, int offset)
{
    for (BufferStack::Iterator cursor(rest, offset); !cursor.atEnd();) {
        const std::string_view run = cursor.takeRun(rest.length());
        if (run.size() < kShortestSharedRun)
            apr_brigade_write(output(), nullptr, nullptr, run.data(), run.size());
        else
            addToOutput(apr_bucket_transient_create(run.data(), run.size(), buckets()));
    }
    addToOutput(apr_bucket_eos_create(buckets()));
    passOutput();
}

void ApacheRequest::breakOff()
{
    // This bucket makes Apache leave out the last chunk and close the connection.
    m_request->no_cache = 1;
    addToOutput(ap_bucket_error_create(HTTP_BAD_GATEWAY, nullptr, m_request->pool, buckets()));
    addToOutput(apr_bucket_eos_create(buckets()));
    passOutput();
    m_request->connection->keepalive = AP_CONN_CLOSE;

    const bool closingMeansComplete = !m_request->chunked && !apr_table_get(m_request->headers_out, "Content-Length");
    if (closingMeansComplete)
        resetOnClose(m_request->connection);
}

void ApacheRequest::logError(const std::string& text)
{
    ap_log_rerror(APLOG_MARK, APLOG_ERR, 0, m_request, "%s", text.c_str());
}

apr_bucket_brigade* ApacheRequest::output()
{
    if (!m_output)
        m_output = apr_brigade_create(m_request->pool, buckets());
    return m_output;
}

void ApacheRequest::addToOutput(apr_bucket* bucket)
{
    APR_BRIGADE_INSERT_TAIL(output(), bucket);
}

bool ApacheRequest::passOutput()
{
    const apr_status_t status = ap_pass_brigade(m_request->output_filters, m_output);
    apr_brigade_cleanup(m_output);
    return status == APR_SUCCESS && !m_request->connection->aborted;
}
