#include "module/teamsite.h"

#include "common/util/immortal.h"
#include "req_manager/http/http_status.h"
#include "utils/text/ascii.h"

#include <cstdio>

namespace {

constexpr std::string_view kPathCookie = "IWPROXY_PATHTRACK=";

bool looksLikeAHost(std::string_view host)
{
    if (host.empty())
        return false;
    const bool numeric = ascii::isDigit(host[0]);
    return std::ranges::all_of(host.substr(1), [&](char c) {
        return c == '.' || ascii::isDigit(c) || (!numeric && (ascii::isAlpha(c) || c == '-'));
    });
}

std::size_t findPathCookie(std::string_view cookies)
{
    std::size_t at = cookies.find(kPathCookie);
    while (at != cookies.npos && at > 0 && cookies[at - 1] != ' ' && cookies[at - 1] != ';')
        at = cookies.find(kPathCookie, at + 1);
    return at;
}

std::string cookiesWithoutPath(const HeaderTable& headers)
{
    std::string cookies;
    for (const std::string_view value : headers.getAll("Cookie"))
        cookies.append(cookies.empty() ? "" : "; ").append(value);

    const std::size_t start = findPathCookie(cookies);
    if (start == cookies.npos)
        return cookies;
    if (const std::size_t end = cookies.find(';', start); end != cookies.npos)
        return cookies.erase(start, end + 1 - start);
    cookies.erase(start);
    if (cookies.ends_with(';'))
        cookies.pop_back();
    return cookies;
}

} // namespace

const char* TeamSite::iw_set_host(const std::string& host)
{
    m_host = host;
    return looksLikeAHost(host) ? nullptr : "iwproxyHost does not appear to be a valid hostname or IP address";
}

const char* TeamSite::iw_set_port(const std::string& port)
{
    const ascii::ParsedInt number = ascii::parseInt32(port);
    if (port.empty() || number.length != port.size() || number.value < 0 || number.value > UINT16_MAX)
        return "Invalid Port";
    m_port = static_cast<uint16_t>(number.value);
    m_portText = port;
    return nullptr;
}

const char* TeamSite::iw_set_prefix(const std::string& prefix)
{
    m_prefix = prefix;
    return nullptr;
}

void TeamSite::iw_init(std::span<const ProxyPass> configuredRoutes) const
{
    if (!configuredRoutes.empty())
        std::fputs("Warning: All ProxyPass directives are ignored in the Interwoven environment.\n", stderr);
}

TargetUrl TeamSite::withItsPort(TargetUrl url) const
{
    if (iw_enabled() && ascii::equalsIgnoreCase(url.host, m_host))
        url.port = m_port;
    return url;
}

void TeamSite::iw_fragment_request(OriginRequest& request, std::string_view pagePath) const
{
    request.target = originFormOf(m_prefix + request.target);
    request.headers.set("Referer", ("http://" + m_host + ':' + m_portText).append(pagePath));
    std::string cookies = cookiesWithoutPath(request.headers);
    cookies.append(cookies.empty() ? "" : "; ").append(kPathCookie).append(pagePath);
    request.headers.set("Cookie", cookies);
}

std::optional<TargetUrl> TeamSite::redirectedFragment(const MessageHead& answer) const
{
    const auto url = resolveLocation(proxyUrl(), answer.headers.get("Location").value_or(""));
    if (answer.status != HttpStatus::MovedTemporarily || !url)
        return std::nullopt;
    return withItsPort({false, url->host, url->namesPort ? url->port : m_port, originFormOf(m_prefix + url->target)});
}

TeamSite& teamSite()
{
    static Immortal<TeamSite> settings;
    return *settings;
}
