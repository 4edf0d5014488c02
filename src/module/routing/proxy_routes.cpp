#include "module/routing/proxy_routes.h"

#include "module/routing/target_url.h"
#include "utils/text/ascii.h"

namespace {

/// What is left of `uri` after `prefix`.
std::optional<std::string_view> matchPrefix(std::string_view prefix, std::string_view uri)
{
    if (prefix.empty())
        return std::nullopt;
    const bool endsASegment = prefix.ends_with('/');
    const auto skip = [](std::string_view text) {
        return text[0] == '/' ? ascii::trimLeft(text, "/") : text.substr(1);
    };
    for (; !prefix.empty(); prefix = skip(prefix), uri = skip(uri)) {
        if (!uri.starts_with(prefix[0]))
            return std::nullopt;
    }
    return endsASegment || uri.empty() || uri[0] == '/' ? std::optional(uri) : std::nullopt;
}

} // namespace

std::optional<std::string> findProxyPass(std::span<const ProxyPass> routes, std::string_view uri)
{
    for (const ProxyPass& route : routes) {
        if (const auto rest = matchPrefix(route.prefix, uri)) {
            const bool wouldExtendTheHost = afterAuthority(route.target).empty() && !rest->starts_with('/');
            return (route.target + (wouldExtendTheHost ? "/" : "")).append(*rest);
        }
    }
    return std::nullopt;
}
