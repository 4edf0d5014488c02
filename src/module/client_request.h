#pragma once

#include "module/proxy/message_head.h"
#include "module/proxy/origin_stream.h"
#include "module/routing/target_url.h"

#include <chrono>
#include <memory>

class BufferStack;

/// Where Apache sends a URL.
struct Route {
    TargetUrl destination;
    std::string path; ///< Of the URL, without its query: what the processing rules see.
};

/// A client's request, and all that the module needs of the server while it answers it. httpd/ implements it for
/// Apache. Failures are thrown as ProxyError, except those of writing: nobody is left to tell.
class ClientRequest {
public:
    virtual ~ClientRequest() = default;

    virtual std::string_view method() const = 0;
    /// Path and query as the client wrote them.
    virtual std::string_view target() const = 0;
    /// Whether the client uses this server as a forward proxy.
    virtual bool isForward() const = 0;
    virtual std::string_view clientAddress() const = 0;
    virtual HeaderTable headers() const = 0;
    /// The whole body; 413 when it is longer than `limit`.
    virtual std::string readBody(std::size_t limit) = 0;

    /// Routes a fragment's path or absolute URL as a sub-request, so the server's access rules apply to it.
    /// 404 when it has no route.
    virtual Route lookUpFragment(const std::string& url) = 0;
    /// The port for a URL that names none: its scheme's, unless another module knows better.
    virtual uint16_t defaultPort(uint16_t schemesPort) const = 0;
    /// The line that another module wants sent in place of our Host line, with its line end.
    virtual std::optional<std::string> hostLineFor(const std::string& host, uint16_t port) const = 0;
    /// A connection to the origin, over TLS if the URL asks for it.
    virtual std::unique_ptr<OriginStream> connect(const TargetUrl& origin) = 0;
    /// How long an origin may stay silent.
    virtual std::chrono::milliseconds timeout() const = 0;

    /// Begins the answer. Framing is the server's business, and so is leaving out the body for HEAD.
    virtual void sendHead(const MessageHead& head) = 0;
    /// Sends a piece of the body at once. False when the client has gone.
    virtual bool sendPiece(std::string_view piece) = 0;
    /// Ends the answer with the bytes of `rest` from `offset` on.
    virtual void finish(const BufferStack& rest, int offset) = 0;
    /// Drops the connection, so that the client can tell that the answer is incomplete.
    virtual void breakOff() = 0;

    /// A line for the server's error log.
    virtual void logError(const std::string& text) = 0;
};
