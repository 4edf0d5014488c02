#include "module/proxy/socket_stream.h"

#include "common/util/int32.h"
#include "module/proxy/proxy_error.h"
#include "req_manager/http/http_status.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <utility>

using std::chrono::milliseconds;

namespace {

ProxyError cannotConnect(const char* reason)
{
    return {HttpStatus::BadRequest, std::string("Could not connect to remote machine: ") + reason};
}

std::unique_ptr<addrinfo, void (*)(addrinfo*)> resolve(const TargetUrl& origin)
{
    const std::string host(origin.bareHost());
    const addrinfo hints = {.ai_flags = AI_NUMERICSERV, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
    addrinfo* addresses = nullptr;
    if (const int error = getaddrinfo(host.c_str(), std::to_string(origin.port).c_str(), &hints, &addresses))
        throw cannotConnect(gai_strerror(error));
    return {addresses, freeaddrinfo};
}

void enableTcpOption(int descriptor, int option)
{
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, option, &on, sizeof on);
}

bool wouldBlock()
{
    return errno == EAGAIN || errno == EINTR;
}

} // namespace

std::unique_ptr<SocketStream> SocketStream::connect(const TargetUrl& origin, milliseconds timeout)
{
    const auto addresses = resolve(origin);
    int error = 0;
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        const int descriptor = socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
            continue;
        auto stream = std::make_unique<SocketStream>(descriptor);
        // The last packet of the handshake then travels with the request, and the origin is woken once for both.
        if (!origin.secure)
            enableTcpOption(descriptor, TCP_DEFER_ACCEPT);
        error = stream->connectTo(*address, timeout);
        if (error == 0)
            return stream;
    }
    if (error == 0)
        throw ProxyError{HttpStatus::InternalServerError, "", "proxy: error creating socket"};
    throw cannotConnect(std::strerror(error));
}

SocketStream::~SocketStream()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

int SocketStream::release()
{
    return std::exchange(m_descriptor, -1);
}

int SocketStream::connectTo(const addrinfo& address, milliseconds timeout)
{
    if (::connect(m_descriptor, address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    const short events = waitFor(POLLOUT, timeout);
    int error = events == 0 ? ETIMEDOUT : 0;
    socklen_t size = sizeof error;
    if (events & POLLERR)
        getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &size);
    return error;
}

void SocketStream::write(std::string_view head, std::string_view rest, milliseconds timeout)
{
    while (!head.empty() || !rest.empty()) {
        iovec pieces[] = {{const_cast<char*>(head.data()), head.size()}, {const_cast<char*>(rest.data()), rest.size()}};
        const msghdr message = {.msg_iov = pieces, .msg_iovlen = std::size(pieces)};
        const ssize_t sent = sendmsg(m_descriptor, &message, MSG_NOSIGNAL);
        if (sent >= 0) {
            const std::size_t ofHead = std::min(static_cast<std::size_t>(sent), head.size());
            head.remove_prefix(ofHead);
            rest.remove_prefix(static_cast<std::size_t>(sent) - ofHead);
        } else if (!wouldBlock() || !waitFor(POLLOUT, timeout)) {
            return;
        }
    }
    // After TCP_DEFER_ACCEPT we would acknowledge late, and an origin that writes in small pieces would wait 40 ms.
    enableTcpOption(m_descriptor, TCP_QUICKACK);
}

std::optional<std::size_t> SocketStream::read(std::span<char> buffer, milliseconds timeout)
{
    // The first bytes are seldom there yet, and later ones mostly are.
    for (bool wait = !std::exchange(m_answerHasBegun, true);; wait = true) {
        if (wait && !waitFor(POLLIN, timeout))
            return std::nullopt;
        const ssize_t received = recv(m_descriptor, buffer.data(), buffer.size(), 0);
        if (received >= 0)
            return received;
        if (!wouldBlock())
            return std::nullopt;
    }
}

short SocketStream::waitFor(short events, milliseconds timeout) const
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    pollfd watched = {m_descriptor, events, 0};
    while (poll(&watched, 1, saturateToInt32(std::max<int64_t>(timeout.count(), 0))) < 0 && errno == EINTR)
        timeout = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    return watched.revents;
}
