#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// An http or https URL, as the proxy needs it.
struct TargetUrl {
    bool secure = false;
    std::string host; ///< In lower case; an IPv6 address has its brackets.
    uint16_t port = 80;
    std::string target = "/"; ///< Path and query.
    bool namesPort = false;   ///< Whether the text that it was read from gave the port.

    std::string_view scheme() const { return secure ? "https" : "http"; }
    /// The host without brackets.
    std::string_view bareHost() const;
    /// The host, with the port unless that is the scheme's default.
    std::string authority() const;
    /// Scheme and authority.
    std::string origin() const;
    std::string text() const { return origin() + target; }
};

/// Whether `url` begins with "http:" or "https:", in any case.
bool hasHttpScheme(std::string_view url);

/// Drops any login. Nothing for another scheme, a bad host, or a port that is no number up to 65535.
std::optional<TargetUrl> splitTargetUrl(std::string_view url);

/// What follows the authority of an absolute URL; any other text as it is.
std::string_view afterAuthority(std::string_view url);

/// The path and query to ask an origin for, given a request's target in any form.
std::string originFormOf(std::string_view target);

/// Where a Location header leads from `current`, fit for a request line. Nothing unless that is an http(s) URL.
std::optional<TargetUrl> resolveLocation(const TargetUrl& current, std::string_view location);
