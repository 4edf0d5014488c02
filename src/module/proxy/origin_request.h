#pragma once

#include "module/proxy/header_table.h"
#include "utils/text/split.h"

struct proxy_server_conf;

/// An HTTP/1.0 request for an origin.
struct OriginRequest {
    /// Takes one of the engine's fetch texts apart. Nothing unless it is a GET, POST or HEAD of a path.
    static std::optional<OriginRequest> parseFetch(std::string_view text);

    /// Turns the client's headers into ours: no conditions, nothing about the client's connection, and whatever the
    /// configuration adds.
    void prepareHeaders(const proxy_server_conf& conf);

    /// The request line and the headers as the origin gets them: it is never offered a content coding, and never
    /// sees our debugging header. `hostLine` replaces our own.
    std::string sentHead(const std::optional<std::string>& hostLine) const;
    /// The whole request as the engine gets it: with those two, and without the range that the client asked for.
    std::string recordedText() const;

    std::string_view path() const { return splitAtFirst(target, '?').before; }
    bool isGet() const { return method == "GET"; }
    bool isHead() const { return method == "HEAD"; }

    /// Asks for the whole document. False when it did so already.
    bool dropRange();
    /// Becomes a plain GET of another target, without a host.
    void redirectTo(std::string newTarget);

    std::string method;
    std::string target;
    std::string host; ///< The value of the Host line; one among `headers` is not written.
    HeaderTable headers;
    std::string body;
};
