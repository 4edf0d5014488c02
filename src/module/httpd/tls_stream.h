#pragma once

#include "module/httpd/apache.h"
#include "module/proxy/socket_stream.h"

/// A connection to an https origin. mod_ssl speaks the protocol, and checks the origin as its SSLProxy directives say.
class TlsStream final : public OriginStream {
public:
    /// Takes the socket over and shakes hands. Throws ProxyError (400) when that fails, or when mod_ssl is missing or
    /// SSLProxyEngine off; nothing has been sent in the clear then.
    TlsStream(request_rec* r, SocketStream& socket, std::string_view host, std::chrono::milliseconds timeout);

    void write(std::string_view head, std::string_view rest, std::chrono::milliseconds timeout) override;
    std::optional<std::size_t> read(std::span<char> buffer, std::chrono::milliseconds timeout) override;

private:
    void adoptSocket(int descriptor);
    void setTimeout(std::chrono::milliseconds timeout);

    std::unique_ptr<apr_pool_t, void (*)(apr_pool_t*)> m_pool; ///< Owns all of the following.
    apr_socket_t* m_socket = nullptr;
    conn_rec* m_connection = nullptr;
    apr_bucket_brigade* m_brigade = nullptr;
};
