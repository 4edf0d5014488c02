#pragma once

#include "req_manager/http/http_headers.h"
#include "scheduler/q_entry.h"

#include <memory>

class BufferStack;

/// Something that reads one message.
class GenericParser {
public:
    virtual ~GenericParser() = default;
    virtual bool parse() = 0;
};

/// Reads the first line and the header block of one whole HTTP message, request or response.
/// Malformed lines never stop it: stray bytes are skipped, and names it does not know are kept as unknown.
/// It never looks at the body, and knows nothing of chunked coding.
class HttpParser final : public GenericParser, public VCX::PooledObject<HttpParser> {
public:
    struct Options {
        bool legacyUrlCoding = false; ///< Metadata `vcx-esi-legacy-url-coding`.
        bool httpsUri = false;        ///< The URI of a request begins with "https://".
        ThreadState* job = nullptr;   ///< Names the request in the log.
        Step continuation = nullptr;  ///< The step of that job that follows the parse; see steps/message_parsing.h.
    };

    /// A null `message` counts as an empty one, unless `supply` brings one.
    HttpParser(std::unique_ptr<BufferStack> message, Options options);
    ~HttpParser() override;

    /// Gives a message to a parser that has none; any other parser drops it.
    void supply(std::unique_ptr<BufferStack> message);
    Step continuation() const { return m_options.continuation; }

    /// Call once. False when the bytes end before the empty line, or a request line has no path.
    bool parse() override;

    /// Call once, after `parse`. Never null; after a failure it holds nothing of use.
    std::unique_ptr<HttpHeaders> takeHeaders() { return std::move(m_headers); }

    /// Call once, after `parse`: the bytes after the empty line. Never null; empty after a failure.
    std::unique_ptr<BufferStack> takeBody();

    int bodyOffset() const { return m_bodyOffset; }

    /// Writes the parser and its message to the debug log, at verbose level. Not after `takeHeaders`.
    void print() const;

private:
    void logRanOutOfBytes() const;
    bool parseFirstLine(std::string_view line);
    bool parseFirstRequestLine(std::string_view line);
    void parseFirstResponseLine(std::string_view line);
    void parseTarget(std::string_view target);
    void parseHeader(std::string_view line);
    void buildUri();

    std::unique_ptr<BufferStack> m_message;
    std::unique_ptr<HttpHeaders> m_headers;
    Options m_options;
    int m_bodyOffset = 0; ///< 0 until a parse has succeeded.
    std::size_t m_pathOffset = 0;
    std::size_t m_targetEnd = 0;
};
