#include "req_manager/url/authority.h"

#include "utils/text/split.h"

#include <algorithm>

namespace {

/// Takes the text up to the next separator off the front of `text`.
std::string_view takeField(std::string_view& text)
{
    const std::string_view field(text.begin(), std::ranges::find_if(text, isUrlSeparator));
    text.remove_prefix(field.size());
    return field;
}

} // namespace

Authority::Authority(std::string_view text)
    : rest(text)
{
    const auto takeHostAndPort = [this] {
        host = takeField(rest);
        port = takeChar(rest, ':') ? std::optional(takeField(rest)) : std::nullopt;
    };

    // A name and a password look like a host and a port until the '@' shows up.
    takeHostAndPort();
    if (takeChar(rest, '@')) {
        login = text.substr(0, text.size() - rest.size() - 1);
        takeHostAndPort();
    }
}

bool beginsWithScheme(std::string_view url)
{
    takeField(url);
    return url.starts_with(':');
}
