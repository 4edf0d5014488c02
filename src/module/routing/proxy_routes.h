#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// One ProxyPass directive.
struct ProxyPass {
    std::string prefix;
    std::string target;
};

/// The URL that the first matching route gives `uri`: its target followed by the rest of the URI. Scheme, host and
/// port are always the directive's. A prefix matches whole path segments, and a run of slashes counts as one.
std::optional<std::string> findProxyPass(std::span<const ProxyPass> routes, std::string_view uri);
