#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

class HttpHeaders;

/// What the header block of a page's response says. A line whose value is missing is left out.
struct ResponseHead {
    int status;
    /// The page's response headers, with those that fragments and the page itself have added; may be null.
    const HttpHeaders* origin;
    int32_t flits;
    bool hasOriginsType = true; ///< Else the body is HTML.
    std::optional<int> contentLength;
    std::optional<int32_t> downstreamTtl; ///< Takes the place of Cache-Control.
    std::optional<long> processingTime;
};

/// The status line, the header lines and the empty line. A header whose name is no token is dropped.
std::string writeResponseHead(const ResponseHead& head, std::time_t now);

/// "HTTP/1.0 404 Not Found" and CRLF.
std::string statusLine(int status);
