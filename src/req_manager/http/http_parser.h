#pragma once

#include "req_manager/http/http_headers.h"

#include <memory>

class BufferStack;

/// Reads the first line and the header block of one whole HTTP message, request or response.
/// Malformed lines never stop it: stray bytes are skipped, and names it does not know are kept as unknown.
/// It never looks at the body, and knows nothing of chunked coding.
class HttpParser : public VCX::PooledObject<HttpParser> {
public:
    struct Options {
        bool legacyUrlCoding = false; ///< Metadata `vcx-esi-legacy-url-coding`.
        bool httpsUri = false;        ///< The URI of a request begins with "https://".
    };

    /// A null `message` counts as an empty one.
    HttpParser(std::unique_ptr<BufferStack> message, Options options);
    ~HttpParser();

    /// Call once. False when the bytes end before the empty line, or a request line has no path.
    bool parse();

    /// Call once, after `parse`. Never null; after a failure it holds nothing of use.
    std::unique_ptr<HttpHeaders> takeHeaders() { return std::move(m_headers); }

    /// Call once, after `parse`: the bytes after the empty line. Never null; empty after a failure.
    std::unique_ptr<BufferStack> takeBody();

private:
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
};
