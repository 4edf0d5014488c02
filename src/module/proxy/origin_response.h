#pragma once

#include "module/proxy/buffered_input.h"
#include "module/proxy/message_head.h"
#include "module/proxy/origin_request.h"

/// An origin's answer: the head, read at once, and the body, read when it is known what for.
///
/// The head comes without interim answers, connection headers and chunked coding, with its dates in the usual form
/// and with our version header. An answer that does not begin with a status line is all body, with status 200.
/// Whatever goes wrong is thrown as ProxyError: 400 before there is a status line, 502 afterwards.
class OriginResponse {
public:
    OriginResponse(std::unique_ptr<OriginStream> stream, std::chrono::milliseconds timeout,
                   const OriginRequest& request);
    ~OriginResponse();

    const MessageHead& head() const { return m_head; }
    /// "1.1", or empty without a status line.
    const std::string& version() const { return m_version; }
    /// Whether the header block had a line that is no header, and was dropped for it.
    bool hadMalformedHeaders() const { return m_malformed; }
    /// The Content-Length, if there is one that makes sense.
    std::optional<std::size_t> declaredLength() const { return m_declaredLength; }

    /// The next piece of the body, valid until the next call; empty at the end. A body is cut at its declared length,
    /// and one that ends before is an error.
    std::string_view readBody();

    /// From now on the module log gets a copy of the answer, under the title.
    void copyToLog(const char* title);

    /// The head and the whole body, whatever length was declared: the engine judges that. 502 above `limit` bytes.
    std::string record(std::size_t limit);

private:
    using Clock = BufferedInput::Clock;
    enum class Framing { NoMoreBody, UntilClose, Chunked };

    bool readStatusLine(std::string_view path, Clock::time_point deadline);
    void readHeaders(Clock::time_point deadline);
    /// Without its line end. `allowance` shrinks by the bytes read.
    std::string_view readWholeLine(std::size_t& allowance, Clock::time_point deadline);
    void decideFraming(bool answersHead);
    void adjustHeaders();

    std::string_view readPiece();
    std::string_view readUntilClose();
    std::string_view readChunked();
    std::size_t readChunkSize();
    Clock::time_point nextDeadline() const { return Clock::now() + m_timeout; }

    std::chrono::milliseconds m_timeout;
    MessageHead m_head;
    std::string m_version;
    bool m_malformed = false;
    bool m_logged = false;
    Framing m_framing = Framing::UntilClose;
    std::optional<std::size_t> m_declaredLength;
    std::size_t m_bodyBytesRead = 0;
    std::size_t m_leftOfChunk = 0;
    BufferedInput m_input;
};
