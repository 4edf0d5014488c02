#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace VCX {

/// A URL of any scheme, split into its parts: what second-generation includes and URL rewriting work with.
/// Unlike `UriParser` it knows fragments and resolves "." and "..", and its host excludes the port.
class Url {
public:
    enum class Kind {
        NotParsed = 0,    ///< The empty text.
        Absolute = 1,     ///< "scheme://host..."
        NetPath = 2,      ///< "//host..."
        RelativePath = 3, ///< "a/b", and "?query" too.
        AbsolutePath = 4, ///< "/a/b"
        Opaque = 5,       ///< "mailto:x"
        FragmentOnly = 7, ///< "#top"
        Error = 8,
    };

    Url() = default;

    /// Parses `text` up to its first NUL, less trailing white space. Leading white space stays.
    explicit Url(std::string_view text);

    /// Makes a relative reference absolute. False, with nothing changed, for any other URL or unless `base` is
    /// absolute.
    bool qualify(const Url& base);

    /// The URL as text, without the port ":80" of an http URL. Empty for `NotParsed`, `FragmentOnly` and `Error`.
    std::string as_string() const;

    /// The same text, but always with the port.
    void print(std::ostream& out) const;

    /// The kind and the parts, a line each.
    void dump(std::ostream& out) const;

    Kind kind() const { return m_kind; }
    bool isAbsolute() const { return m_kind == Kind::Absolute; }
    bool isRelative() const;

    const std::string& scheme() const { return m_scheme; }
    const std::string& host() const { return m_host; }
    /// The host, and ":" and the port when the URL gives one: what a fetch needs.
    std::string hostAndPort() const;
    /// The number that the port text begins with, or 0.
    int32_t portNumber() const;
    /// Begins with '/' unless the kind is `RelativePath`. A URL with a host has at least "/".
    const std::string& path() const { return m_path; }
    const std::string& opaque() const { return m_opaque; }

    // These parts can be present and empty. None includes its separator.
    const std::optional<std::string>& user() const { return m_user; }
    const std::optional<std::string>& port() const { return m_port; }
    const std::optional<std::string>& query() const { return m_query; }
    const std::optional<std::string>& fragment() const { return m_fragment; }

private:
    Kind parse(std::string_view text);
    Kind parse_scheme(std::string_view text, std::string_view beforeFragment);
    Kind parse_relative(std::string_view text);
    bool parse_authority(std::string_view text);
    void parse_path(std::string_view text);

    std::string toText(bool withPort) const;

    Kind m_kind = Kind::NotParsed;
    std::string m_scheme;
    std::optional<std::string> m_user;
    std::string m_host;
    std::optional<std::string> m_port;
    std::string m_path;
    std::optional<std::string> m_query;
    std::optional<std::string> m_fragment;
    std::string m_opaque;
};

std::ostream& operator<<(std::ostream& out, const Url& url);

} // namespace VCX
