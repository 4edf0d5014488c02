#include "req_manager/url/uri_parser.h"

#include "req_manager/diagnostics/request_messages.h"
#include "req_manager/http/header_line.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/url/authority.h"
#include "server_core/metadata.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

constexpr int kMaxSeparators = 49;

bool acceptsDoubtful(const TsiDebug* messages)
{
    return messages && isMetadataOn(Metadata::IgnoreBadUri);
}

void report(TsiDebug* messages, const std::string& uri)
{
    if (messages)
        request_messages::invalidUrl(*messages, uri);
}

bool needsEscape(char c)
{
    return isBlankOrControl(c) || c == '#';
}

/// Through the last '/'; empty when there is none.
std::string_view directoryOf(std::string_view path)
{
    return path.substr(0, path.rfind('/') + 1);
}

std::size_t copyInto(BufferStack& target, std::size_t position, std::string_view text)
{
    return !text.empty() && target.insertCopy(text, static_cast<int>(position)) ? text.size() : 0;
}

} // namespace

UriParser::UriParser(const BufferStack& uri, std::size_t offset, std::size_t length, const HttpHeaders* request,
                     TsiDebug* messages)
{
    DEBUG_VERBOSE(ALL, "UriParser: uri received on BufferStack\n");
    const auto total = static_cast<std::size_t>(uri.length());
    if (total == 0 || offset + length > std::min(total, kMaxUriLength))
        return;

    std::string scratch;
    const std::string_view whole = uri.view(scratch);
    const std::string_view range = whole.substr(offset, length > 0 ? length : whole.npos);
    if (offset + range.size() > kMaxUriLength || !init(range, request, acceptsDoubtful(messages)))
        report(messages, std::string(whole));
}

UriParser::UriParser(std::string_view uri, const HttpHeaders* request, TsiDebug* messages)
{
    uri = ascii::upToNul(uri);
    if (!uri.empty() && uri.size() <= kMaxUriLength && !init(uri, request, acceptsDoubtful(messages)))
        report(messages, std::string(uri));
}

bool UriParser::init(std::string_view uri, const HttpHeaders* request, bool acceptDoubtful)
{
    m_uri = ascii::upToNul(ascii::trim(uri));
    const Verdict verdict = m_uri.empty() ? Verdict::Refused : parse();
    if (verdict == Verdict::Refused || (verdict == Verdict::Doubtful && !acceptDoubtful)) {
        resetPossitions();
        m_uri.clear();
    } else if (request) {
        updateUri(*request);
    }
    return verdict == Verdict::Good;
}

UriParser::Verdict UriParser::parse()
{
    const Verdict verdict = scan();
    if (verdict == Verdict::Refused)
        return verdict;

    m_netPath = m_uri.starts_with("//");
    if (m_netPath) {
        DEBUG_VERBOSE(ALL, "UriParser: parsing a net_path url\n");
    } else if (!beginsWithScheme(m_uri)) {
        DEBUG_VERBOSE(ALL, "UriParser: parsing a relative url\n");
        return parsePath() ? verdict : Verdict::Refused;
    } else if (!parseScheme()) {
        return Verdict::Refused;
    }
    return parseAuthority(m_uri.find("//") + 2) && parsePath() ? verdict : Verdict::Refused;
}

UriParser::Verdict UriParser::scan() const
{
    Verdict verdict = Verdict::Good;
    int separators = 0;
    for (const char c : m_uri) {
        if (separators == kMaxSeparators) {
            DEBUG_WARNING(ALL, "UriParser: too many separator in uri!!!\n");
            return Verdict::Refused;
        }
        if (isUrlSeparator(c)) {
            ++separators;
        } else if (needsEscape(c)) {
            DEBUG_WARNING(ALL, "UriParser: unescaped control char in url.\n");
            verdict = Verdict::Doubtful;
        }
    }
    return verdict;
}

bool UriParser::parseScheme()
{
    const auto [scheme, rest] = splitAtFirst(m_uri, ':');
    if (!rest->starts_with("//")) {
        DEBUG_WARNING(ALL, "UriParser: bad url format. Exit\n");
        return false;
    }
    m_incomplete = false;
    DEBUG_VERBOSE(ALL, "UriParser: parsing a complete url\n");
    if (scheme != "http" && scheme != "https") {
        DEBUG_WARNING(ALL, "UriParser: the url is not http/https. Exit\n");
        return false;
    }
    m_scheme = scheme == "http" ? Scheme::Http : Scheme::Https;
    return true;
}

bool UriParser::parseAuthority(std::size_t start)
{
    const Authority authority(std::string_view(m_uri).substr(start));
    if (authority.login) {
        DEBUG_VERBOSE(ALL, "UriParser: login string found in url\n");
        m_login = partOf(*authority.login);
    }
    if (authority.host.empty()) {
        DEBUG_WARNING(ALL, "UriParser: empty host in complete url\n");
        return false;
    }
    if (!authority.endsProperly()) {
        DEBUG_TRACE(ALL, "UriParser: path corrupted\n");
        return false;
    }
    m_host = partOf(authority.host);
    if (authority.port)
        m_port = partOf(*authority.port);
    m_path = partOf(authority.rest);
    return true;
}

bool UriParser::parsePath()
{
    const std::string_view pathAndQuery = std::string_view(m_uri).substr(m_path.start);
    if (m_incomplete && pathAndQuery == "/") {
        DEBUG_WARNING(ALL, "UriParser: unauthorised char in url.\n");
        return false;
    }
    const auto [path, query] = splitAtFirst(pathAndQuery, '?');
    m_path = partOf(path);
    if (query)
        m_query = partOf(*query);
    return true;
}

void UriParser::resetPossitions()
{
    m_login = m_host = m_port = m_path = m_query = {};
    m_incomplete = true;
}

bool UriParser::updateUri(const HttpHeaders& request)
{
    if (!m_incomplete || m_uri.empty()) {
        DEBUG_VERBOSE(ALL, "UriParser: request to updateUri for complete or empty uri\n");
        return false;
    }
    if (const std::string& base = request.getUri(); ascii::startsWithIgnoreCase(base, "http:")) {
        m_scheme = Scheme::Http;
    } else if (ascii::startsWithIgnoreCase(base, "https")) {
        m_scheme = Scheme::Https;
    } else if (!base.empty()) {
        DEBUG_WARNING(ALL, "UriParser: the base url is not http/https. Exit\n");
        return false;
    }
    if (m_netPath || !request.has(HeaderId::Host))
        return m_netPath;

    const std::string_view path = request.getPath();
    const std::string_view directory = directoryOf(path);
    if (complete(request.getValue(HeaderId::Host), directory.empty() ? path.substr(0, 1) : directory))
        return true;
    resetPossitions();
    return false;
}

bool UriParser::updateUri(std::string_view baseHost, std::optional<std::string_view> basePath)
{
    m_scheme = Scheme::Unset;
    if (m_netPath || !m_incomplete || m_uri.empty() || baseHost.empty())
        return m_netPath;
    return complete(baseHost, basePath ? std::optional(directoryOf(*basePath)) : std::nullopt);
}

bool UriParser::updateUri(const UriParser& base)
{
    if (!m_incomplete || m_uri.empty())
        return false;
    m_scheme = base.m_scheme;
    const std::string_view baseHost = base.authority(base.m_login.length > 0);
    return m_netPath || (!baseHost.empty() && complete(baseHost, base.pathBase()));
}

bool UriParser::complete(std::string_view authority, std::optional<std::string_view> directory)
{
    insertAuthority(authority);
    if (directory && m_uri[m_path.start] != '/') {
        if (directory->empty())
            return false;
        m_uri.insert(m_path.start, *directory);
        m_path.length += directory->size();
        m_query.start += directory->size();
    }
    m_incomplete = false;
    return true;
}

/// A base is not checked: its first '@' ends the login, and the next ':' the host.
void UriParser::insertAuthority(std::string_view authority)
{
    m_uri.insert(0, authority);
    m_path.start += authority.size();
    m_query.start += authority.size();

    const auto [first, afterLogin] = splitAtFirst(std::string_view(m_uri).substr(0, authority.size()), '@');
    const auto [host, port] = splitAtFirst(afterLogin.value_or(first), ':');
    m_login = afterLogin ? partOf(first) : Part();
    m_host = partOf(host);
    m_port = port ? partOf(*port) : Part();
}

UriParser::Part UriParser::partOf(std::string_view piece) const
{
    return {static_cast<std::size_t>(piece.data() - m_uri.data()), piece.size()};
}

std::string_view UriParser::text(Part part) const
{
    return std::string_view(m_uri).substr(part.start, part.length);
}

std::string_view UriParser::authority(bool withLogin) const
{
    const std::size_t start = withLogin ? m_login.start : m_host.start;
    const std::size_t end = m_port.length > 0 ? m_port.end() : m_host.end();
    return text({start, end - start});
}

std::string_view UriParser::getHost() const
{
    return authority(m_login.start > 0);
}

std::string_view UriParser::getPath() const
{
    return m_path.length == 0 && !m_uri.empty() ? "/" : std::string_view(m_uri).substr(m_path.start);
}

std::string_view UriParser::pathBase() const
{
    const std::string_view directory = directoryOf(getPurePath());
    return directory.empty() && !m_uri.empty() ? "/" : directory;
}

std::size_t UriParser::getLoginToBS(BufferStack& target, std::size_t position) const
{
    return copyInto(target, position, getLogin());
}

std::size_t UriParser::getPureHostToBS(BufferStack& target, std::size_t position) const
{
    return copyInto(target, position, getPureHost());
}

std::size_t UriParser::getPortToBS(BufferStack& target, std::size_t position) const
{
    return copyInto(target, position, getPort());
}

std::size_t UriParser::getHostToBS(BufferStack& target, std::size_t position) const
{
    return copyInto(target, position, authority(m_login.length > 0));
}

std::size_t UriParser::getPurePathToBS(BufferStack& target, std::size_t position) const
{
    return copyInto(target, position, getPurePath());
}

std::size_t UriParser::getQueryToBS(BufferStack& target, std::size_t position) const
{
    return copyInto(target, position, getQuery());
}

std::size_t UriParser::getPathToBS(BufferStack& target, std::size_t position) const
{
    return copyInto(target, position, getPath());
}

std::size_t UriParser::getPathBaseToBS(BufferStack& target, std::size_t position) const
{
    return copyInto(target, position, pathBase());
}
