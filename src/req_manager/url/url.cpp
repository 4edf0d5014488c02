#include "req_manager/url/url.h"

#include "req_manager/url/authority.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

#include <ostream>

namespace VCX {

namespace {

/// Trailing white space goes, but never the first byte.
std::string_view trimEnd(std::string_view text)
{
    return text.substr(0, std::max<std::size_t>(ascii::trimRight(text).size(), 1));
}

/// The directory of `basePath` followed by `relativePath`, with "." and ".." resolved.
std::string mergePaths(std::string_view basePath, std::string_view relativePath)
{
    std::string pieces(basePath.substr(1, basePath.rfind('/')));
    pieces += relativePath;

    std::string merged;
    bool endsInDots = false;
    for (const std::string_view piece : Pieces(pieces, '/')) {
        endsInDots = piece == "." || piece == "..";
        if (!endsInDots)
            (merged += '/') += piece;
        else if (piece == ".." && !merged.empty())
            merged.resize(merged.rfind('/'));
    }
    return endsInDots ? merged + '/' : merged;
}

} // namespace

Url::Url(std::string_view text)
{
    text = ascii::upToNul(text);
    if (!text.empty())
        m_kind = parse(trimEnd(text));
}

Url::Kind Url::parse(std::string_view text)
{
    const auto [beforeFragment, fragment] = splitAtFirst(text, '#');
    m_fragment = fragment;
    if (beforeFragment.empty())
        return Kind::FragmentOnly;
    return beginsWithScheme(beforeFragment) ? parse_scheme(text, beforeFragment) : parse_relative(beforeFragment);
}

Url::Kind Url::parse_scheme(std::string_view text, std::string_view beforeFragment)
{
    if (!ascii::isAlpha(text[0]))
        return Kind::Error;
    m_scheme = text.substr(0, text.find(':'));

    const std::string_view rest = text.substr(m_scheme.size() + 1);
    if (rest.starts_with("//"))
        return parse_authority(beforeFragment.substr(m_scheme.size() + 3)) ? Kind::Absolute : Kind::Error;
    if (rest.empty() || rest[0] == '/')
        return Kind::Error;
    m_opaque = rest;
    m_fragment.reset();
    return Kind::Opaque;
}

Url::Kind Url::parse_relative(std::string_view text)
{
    if (text.starts_with("//"))
        return parse_authority(text.substr(2)) ? Kind::NetPath : Kind::Error;
    parse_path(text);
    return text.starts_with('/') ? Kind::AbsolutePath : Kind::RelativePath;
}

/// `text` runs from the authority to the end of the query.
bool Url::parse_authority(std::string_view text)
{
    const Authority authority(text);
    if (authority.host.empty() || !authority.endsProperly())
        return false;
    m_user = authority.login;
    m_host = authority.host;
    m_port = authority.port;

    parse_path(authority.rest);
    if (m_path.empty())
        m_path = "/";
    return true;
}

void Url::parse_path(std::string_view text)
{
    const auto [path, query] = splitAtFirst(text, '?');
    m_path = path;
    m_query = query;
}

bool Url::isRelative() const
{
    return m_kind == Kind::NetPath || m_kind == Kind::RelativePath || m_kind == Kind::AbsolutePath
        || m_kind == Kind::FragmentOnly;
}

bool Url::qualify(const Url& base)
{
    if (!isRelative() || !base.isAbsolute())
        return false;

    m_scheme = base.m_scheme;
    if (m_kind != Kind::NetPath) {
        m_user = base.m_user;
        m_host = base.m_host;
        m_port = base.m_port;
    }
    if (m_kind == Kind::FragmentOnly)
        m_path = base.m_path;
    else if (m_kind == Kind::RelativePath)
        m_path = mergePaths(base.m_path, m_path);
    m_kind = Kind::Absolute;
    return true;
}

std::string Url::hostAndPort() const
{
    return m_port && !m_port->empty() ? m_host + ':' + *m_port : m_host;
}

int32_t Url::portNumber() const
{
    return m_port ? ascii::parseInt32(*m_port).value : 0;
}

std::string Url::toText(bool withPort) const
{
    if (m_kind == Kind::Opaque)
        return m_scheme + ':' + m_opaque;
    if (m_kind == Kind::NotParsed || m_kind == Kind::FragmentOnly || m_kind == Kind::Error)
        return {};

    std::string text;
    if (m_kind == Kind::Absolute)
        (text += m_scheme) += ':';
    if (!m_host.empty()) {
        text += "//";
        if (m_user)
            (text += *m_user) += '@';
        text += m_host;
        if (m_port && withPort)
            (text += ':') += *m_port;
    }
    text += m_path;
    if (m_query)
        (text += '?') += *m_query;
    if (m_fragment)
        (text += '#') += *m_fragment;
    return text;
}

std::string Url::as_string() const
{
    const bool defaultPort = m_port == "80" && ascii::equalsIgnoreCase(m_scheme, "http");
    return toText(!defaultPort);
}

void Url::print(std::ostream& out) const
{
    out << toText(/* withPort */ true);
}

void Url::dump(std::ostream& out) const
{
    const bool relativePath = m_kind == Kind::RelativePath;
    out << "URL Type: " << static_cast<int>(m_kind) << '\n';
    out << "Scheme:   " << m_scheme << '\n';
    out << "Host:     " << m_host << '\n';
    out << "Post:     " << m_port.value_or("") << '\n';
    out << "Username: " << m_user.value_or("") << '\n';
    out << "Path:     " << (relativePath ? "" : m_path) << '\n';
    out << "Relpath:  " << (relativePath ? m_path : "") << '\n';
    out << "Query:    " << m_query.value_or("") << '\n';
    out << "Opaque:   " << m_opaque << '\n';
    out << "Fragment: " << m_fragment.value_or("") << '\n';
}

std::ostream& operator<<(std::ostream& out, const Url& url)
{
    url.print(out);
    return out;
}

} // namespace VCX
