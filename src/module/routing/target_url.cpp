#include "module/routing/target_url.h"

#include "req_manager/http/header_line.h"
#include "req_manager/url/url.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

constexpr std::string_view kSchemeEnd = "://";

uint16_t defaultPort(bool secure)
{
    return secure ? 443 : 80;
}

bool isValidHost(std::string_view host)
{
    if (host.starts_with('[') && host.ends_with(']'))
        return host.size() > 2 && host.find_first_not_of("0123456789abcdef:.", 1) == host.size() - 1;
    return !host.empty()
        && std::ranges::all_of(host, [](char c) { return ascii::isAlnum(c) || c == '.' || c == '-' || c == '_'; });
}

/// Where the authority of an absolute URL begins, or npos.
std::size_t authorityStart(std::string_view url)
{
    const std::size_t schemeEnd = url.find_first_of(":/?#");
    const bool absolute = schemeEnd != url.npos && url.substr(schemeEnd).starts_with(kSchemeEnd);
    return absolute ? schemeEnd + kSchemeEnd.size() : url.npos;
}

} // namespace

std::string_view TargetUrl::bareHost() const
{
    return ascii::trim(host, "[]");
}

std::string TargetUrl::authority() const
{
    return port == defaultPort(secure) ? host : host + ':' + std::to_string(port);
}

std::string TargetUrl::origin() const
{
    return std::string(scheme()).append(kSchemeEnd) + authority();
}

bool hasHttpScheme(std::string_view url)
{
    return ascii::startsWithIgnoreCase(url, "http:") || ascii::startsWithIgnoreCase(url, "https:");
}

std::optional<TargetUrl> splitTargetUrl(std::string_view url)
{
    const std::size_t start = authorityStart(url);
    if (!hasHttpScheme(url) || start == url.npos)
        return std::nullopt;
    std::string_view authority = url.substr(start, url.size() - afterAuthority(url).size() - start);
    authority.remove_prefix(authority.rfind('@') + 1);
    const std::size_t colon = std::min(authority.find(':', authority.rfind(']') + 1), authority.size());

    const bool secure = ascii::startsWithIgnoreCase(url, "https:");
    TargetUrl result{secure, ascii::lowered(authority.substr(0, colon)), defaultPort(secure), originFormOf(url)};
    const std::string_view digits = authority.substr(std::min(colon + 1, authority.size()));
    result.namesPort = !digits.empty();
    const std::optional<uint16_t> port = result.namesPort ? ascii::parseDigits<uint16_t>(digits) : result.port;
    if (!isValidHost(result.host) || !port)
        return std::nullopt;
    result.port = *port;
    return result;
}

std::string_view afterAuthority(std::string_view url)
{
    const std::size_t start = authorityStart(url);
    return start == url.npos ? url : url.substr(std::min(url.find_first_of("/?#", start), url.size()));
}

std::string originFormOf(std::string_view target)
{
    const std::string_view rest = afterAuthority(target);
    return std::string(rest.starts_with('/') ? "" : "/").append(rest);
}

std::optional<TargetUrl> resolveLocation(const TargetUrl& current, std::string_view location)
{
    const std::string reference = onRequestLine(splitAtFirst(location, '#').before);
    if (reference.empty())
        return std::nullopt;
    if (authorityStart(reference) != reference.npos)
        return splitTargetUrl(reference);
    if (reference.starts_with("//"))
        return splitTargetUrl(std::string(current.scheme()) + ':' + reference);

    TargetUrl next = current;
    if (reference.starts_with('?')) {
        next.target = std::string(splitAtFirst(current.target, '?').before) + reference;
        return next;
    }
    // Only the path is merged; VCX::Url would not read every host that we accept.
    VCX::Url url(reference);
    if (!url.qualify(VCX::Url("http://host" + current.target)))
        return std::nullopt;
    next.target = originFormOf(url.as_string());
    return next;
}
