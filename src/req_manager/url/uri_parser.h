#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class BufferStack;
class HttpHeaders;
class TsiDebug;

/// Splits an http or https URL, and completes a relative one against a base. It leaves ".." and '#' in the path.
/// This is how first-generation includes, XSLT documents and parcels name their targets; see `VCX::Url` for the others.
///
/// A refused URL leaves the parser empty and "[2040]" in `messages`. A doubtful one (blanks, control bytes, '#') is
/// reported too, but accepted when there are `messages` and metadata `vcx-ignore-bad-uri` is on.
class UriParser {
public:
    enum class Scheme { Http, Https, Unset };

    static constexpr std::size_t kMaxUriLength = 4096;

    /// Parses `length` bytes from `offset`, or with a length of 0 all the rest, and completes the URL against
    /// `request`. Both pointers may be null. An overlong URL is refused, and reported when it came without a length.
    UriParser(const BufferStack& uri, std::size_t offset, std::size_t length, const HttpHeaders* request,
              TsiDebug* messages);

    /// The same for a text, up to its first NUL. An overlong text is refused without a report.
    UriParser(std::string_view uri, const HttpHeaders* request, TsiDebug* messages);

    /// True until the URL has a host that is its own with a scheme, or a base's. A net path ("//h/p") stays incomplete.
    bool isIncomplete() const { return m_incomplete; }
    Scheme getScheme() const { return m_scheme; }

    // Each completion returns true when it completed the URL or the URL is a net path, which keeps its own host.

    /// Completes against the Host header and the directory of the path of a request.
    bool updateUri(const HttpHeaders& request);
    /// Completes against an authority ("[login@]host[:port]"; empty for none) and the directory of a path.
    bool updateUri(std::string_view baseHost, std::optional<std::string_view> basePath);
    bool updateUri(const UriParser& base);

    // The parts: empty when absent, and valid until the parser changes or dies.

    std::string_view getLogin() const { return text(m_login); }
    std::string_view getPureHost() const { return text(m_host); }
    std::string_view getPort() const { return text(m_port); }
    /// "[login@]host[:port]". A login that came from a base is left out.
    std::string_view getHost() const;
    std::string_view getPurePath() const { return text(m_path); }
    /// Without the '?'.
    std::string_view getQuery() const { return text(m_query); }
    /// The path with its query; "/" when a URL that was not refused has no path.
    std::string_view getPath() const;

    // Each inserts a copy of a part into `target` at `position`, and returns how many bytes that was.

    std::size_t getLoginToBS(BufferStack& target, std::size_t position) const;
    std::size_t getPureHostToBS(BufferStack& target, std::size_t position) const;
    std::size_t getPortToBS(BufferStack& target, std::size_t position) const;
    /// The authority, with any login.
    std::size_t getHostToBS(BufferStack& target, std::size_t position) const;
    std::size_t getPurePathToBS(BufferStack& target, std::size_t position) const;
    std::size_t getQueryToBS(BufferStack& target, std::size_t position) const;
    std::size_t getPathToBS(BufferStack& target, std::size_t position) const;
    /// The path through its last '/', or "/".
    std::size_t getPathBaseToBS(BufferStack& target, std::size_t position) const;

private:
    enum class Verdict { Good, Doubtful, Refused };

    /// A range of `m_uri`; a length of 0 means absent.
    struct Part {
        std::size_t start = 0;
        std::size_t length = 0;

        std::size_t end() const { return start + length; }
    };

    /// Takes the URL in and completes it, or leaves the parser empty. False when the URL is to be reported.
    bool init(std::string_view uri, const HttpHeaders* request, bool acceptDoubtful);
    Verdict parse();
    Verdict scan() const;
    bool parseScheme();
    bool parseAuthority(std::size_t start);
    bool parsePath();
    void resetPossitions();

    /// Puts the authority in front, and any directory in front of a relative path, for which an empty one fails.
    bool complete(std::string_view authority, std::optional<std::string_view> directory);
    void insertAuthority(std::string_view authority);

    Part partOf(std::string_view piece) const;
    std::string_view text(Part part) const;
    std::string_view authority(bool withLogin) const;
    std::string_view pathBase() const;

    std::string m_uri; ///< Empty when the URL was refused.
    Part m_login;
    Part m_host;
    Part m_port;
    Part m_path;
    Part m_query;
    Scheme m_scheme = Scheme::Unset;
    bool m_incomplete = true;
    bool m_netPath = false;
};
