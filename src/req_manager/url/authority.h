#pragma once

#include <optional>
#include <string_view>

/// The "[login@]host[:port]" that follows the "//" of a URL. The parts are views of the text it was read from.
struct Authority {
    /// Reads the authority that `text` begins with. A login may hold one ':'.
    explicit Authority(std::string_view text);

    std::optional<std::string_view> login;
    std::string_view host;
    std::optional<std::string_view> port;
    std::string_view rest; ///< What follows it.

    /// False when a further ':' or '@' follows, not a path, a query or the end.
    bool endsProperly() const { return rest.empty() || rest[0] == '/' || rest[0] == '?'; }
};

/// The characters that end one part of a URL and begin the next.
constexpr bool isUrlSeparator(char c)
{
    return c == '/' || c == ':' || c == '?' || c == '@';
}

constexpr const char* schemePrefix(bool secure)
{
    return secure ? "https://" : "http://";
}

/// Whether the first separator of `url` is a ':'.
bool beginsWithScheme(std::string_view url);
