/*
 * Wraps an already connected socket in an outgoing Apache connection, so that the server's filter
 * chain does the encryption. The constructor builds this in a fixed order: pool, socket,
 * connection, TLS binding, pre-connection hooks, and then a first read that performs the
 * handshake. After that, write and read pass plain bytes through the output and input filters.
 * They share one brigade, which each step empties before the next one uses it.
 */
#include "module/httpd/tls_stream.h"

#include "module/proxy/proxy_error.h"

#include <apr_portable.h>
#include <http_ssl.h>

namespace {

// Returns the new pool by value, so that the constructor can hand it straight to the owning
// pointer. It is a child of the request's pool and would die with it, so the stream has to be
// destroyed first.
apr_pool_t* createSubpool(apr_pool_t* parent)
{
    apr_pool_t* pool = nullptr;
    apr_pool_create(&pool, parent);
    return pool;
}

} // namespace

TlsStream::TlsStream(request_rec* r, SocketStream& socket, std::string_view host, std::chrono::milliseconds timeout)
    : m_pool(createSubpool(r->pool), apr_pool_destroy)
{
    apr_pool_t* pool = m_pool.get();
    adoptSocket(socket.release());
    m_connection = ap_run_create_connection(pool, r->server, m_socket, 0, nullptr, r->connection->bucket_alloc);
    if (!m_connection)
        throw ProxyError{HTTP_BAD_REQUEST, "Could not connect to remote machine"};
    m_connection->outgoing = 1;
    apr_table_setn(m_connection->notes, "proxy-request-hostname", copyToPool(pool, host));
    if (ap_ssl_bind_outgoing(m_connection, r->per_dir_config, 1) != OK)
        throw ProxyError{HTTP_BAD_REQUEST, "An https origin needs mod_ssl and SSLProxyEngine on"};

    // The hooks come after the binding above, because they set up the connection's filters by it.
    const int status = ap_run_pre_connection(m_connection, m_socket);
    // Has to precede the read in AP_MODE_INIT, which blocks while it shakes hands.
    setTimeout(timeout);
    m_brigade = apr_brigade_create(pool, m_connection->bucket_alloc);
    if ((status != OK && status != DONE)
        || ap_get_brigade(m_connection->input_filters, m_brigade, AP_MODE_INIT, APR_BLOCK_READ, 0) != APR_SUCCESS
        || !ap_ssl_conn_is_ssl(m_connection))
        throw ProxyError{HTTP_BAD_REQUEST, "SSL handshake with remote machine failed"};
    apr_brigade_cleanup(m_brigade);
}

void TlsStream::adoptSocket(int descriptor)
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size);
    apr_os_sock_info_t description = {
        .os_sock = &descriptor, .family = address.ss_family, .type = SOCK_STREAM, .protocol = APR_PROTO_TCP};
    apr_os_sock_make(&m_socket, &description, m_pool.get());
    apr_socket_opt_set(m_socket, APR_TCP_NODELAY, 1);
}

void TlsStream::setTimeout(std::chrono::milliseconds timeout)
{
    // APR counts in microseconds: 1500 ms become 1500000.
    apr_socket_timeout_set(m_socket, std::chrono::microseconds(timeout).count());
}

void TlsStream::write(std::string_view head, std::string_view rest, std::chrono::milliseconds timeout)
{
    setTimeout(timeout);
    const std::string text = std::string(head).append(rest);
    // A transient bucket only points into `text`. The flush below sends the bytes while that
    // string still exists.
    apr_bucket* bytes = apr_bucket_transient_create(text.data(), text.size(), m_connection->bucket_alloc);
    APR_BRIGADE_INSERT_TAIL(m_brigade, bytes);
    ap_fflush(m_connection->output_filters, m_brigade);
    apr_brigade_cleanup(m_brigade);
}

std::optional<std::size_t> TlsStream::read(std::span<char> buffer, std::chrono::milliseconds timeout)
{
    setTimeout(timeout);
    // Goes in as the room in the buffer and comes out of the flatten call as the number of bytes
    // copied.
    apr_size_t size = buffer.size();
    apr_status_t status = ap_get_brigade(m_connection->input_filters, m_brigade, AP_MODE_READBYTES, APR_BLOCK_READ,
                                         static_cast<apr_off_t>(size));
    if (status == APR_SUCCESS)
        status = apr_brigade_flatten(m_brigade, buffer.data(), &size);
    apr_brigade_cleanup(m_brigade);
    if (status == APR_SUCCESS)
        return size;
    // The end of the stream is a read of 0 bytes. Other failures, a timeout among them, give
    // nothing, and BufferedInput relies on that difference.
    return APR_STATUS_IS_EOF(status) ? std::optional<std::size_t>(0) : std::nullopt;
}
