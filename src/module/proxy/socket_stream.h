#pragma once

#include "module/proxy/origin_stream.h"
#include "module/routing/target_url.h"

#include <memory>

struct addrinfo;

/// A plain TCP connection. No signal cuts its waits short.
class SocketStream final : public OriginStream {
public:
    /// Tries each address of the host in turn. Throws ProxyError: 400 when none answers, 500 without a socket.
    static std::unique_ptr<SocketStream> connect(const TargetUrl& origin, std::chrono::milliseconds timeout);

    /// Takes over a non-blocking socket.
    explicit SocketStream(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~SocketStream() override;
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    void write(std::string_view head, std::string_view rest, std::chrono::milliseconds timeout) override;
    std::optional<std::size_t> read(std::span<char> buffer, std::chrono::milliseconds timeout) override;

    int descriptor() const { return m_descriptor; }
    /// Leaves the socket to the caller.
    int release();

private:
    /// 0, or the error's number.
    int connectTo(const addrinfo& address, std::chrono::milliseconds timeout);
    /// What `poll` reports; 0 after the time-out.
    short waitFor(short events, std::chrono::milliseconds timeout) const;

    int m_descriptor;
    bool m_answerHasBegun = false;
};
