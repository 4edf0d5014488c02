#pragma once

#include "module/client_request.h"
#include "module/httpd/apache.h"

/// The route of a proxy request whose URL is `url`. Throws ProxyError: 400 for a bad URL.
Route routeOf(const request_rec* r, std::string_view url);

/// Whether an absolute URL is one of the server that got the request.
bool namesThisServer(request_rec* r, std::string_view url);

/// A client's request in Apache, for as long as its handler runs.
class ApacheRequest final : public ClientRequest {
public:
    explicit ApacheRequest(request_rec* r)
        : m_request(r)
    {
    }

    std::string_view method() const override { return m_request->method; }
    std::string_view target() const override { return m_request->unparsed_uri; }
    bool isForward() const override { return m_request->proxyreq == PROXYREQ_PROXY; }
    std::string_view clientAddress() const override { return viewOf(m_request->useragent_ip); }
    HeaderTable headers() const override;
    std::string readBody(std::size_t limit) override;

    Route lookUpFragment(const std::string& url) override;
    uint16_t defaultPort(uint16_t schemesPort) const override;
    std::optional<std::string> hostLineFor(const std::string& host, uint16_t port) const override;
    std::unique_ptr<OriginStream> connect(const TargetUrl& origin) override;
    std::chrono::milliseconds timeout() const override;

    void sendHead(const MessageHead& head) override;
    bool sendPiece(std::string_view piece) override;
    void finish(const BufferStack& rest, int offset) override;
    void breakOff() override;

    void logError(const std::string& text) override;

private:
    apr_bucket_alloc_t* buckets() const { return m_request->connection->bucket_alloc; }
    apr_bucket_brigade* output();
    void addToOutput(apr_bucket* bucket);
    bool passOutput();

    request_rec* m_request;
    apr_bucket_brigade* m_output = nullptr;
};
