#include "req_manager/cookies/set_cookie.h"

#include "req_manager/cookies/domain.h"
#include "req_manager/http/rfc1123.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

#include <algorithm>

namespace {

constexpr std::ptrdiff_t kMaxOptions = 9;

} // namespace

std::optional<SetCookie> SetCookie::parse(std::string_view text, std::string_view host)
{
    const auto [pair, options] = splitAtFirst(text, ';');
    if (host.empty() || pair.find('=') == pair.npos || std::ranges::count(text, ';') > kMaxOptions)
        return std::nullopt;

    SetCookie cookie;
    cookie.m_pair = pair;
    for (const std::string_view option : Pieces(options.value_or(""), ';')) {
        if (!cookie.setOption(option))
            return std::nullopt;
    }
    if (cookie.m_domain.empty() && !cookie.setDomain(host))
        return std::nullopt;
    return cookie;
}

bool SetCookie::setOption(std::string_view option)
{
    const auto [rawName, value] = splitAtFirst(option, '=');
    const std::string name = ascii::lowered(ascii::trim(rawName));
    if (!value)
        m_secure |= name == "secure";
    else if (name == "domain")
        return setDomain(*value);
    else if (name == "path")
        m_path = *value;
    else if (name == "expires")
        m_expires = tsi_parse_rfc1123(*value);
    return true;
}

bool SetCookie::setDomain(std::string_view name)
{
    m_domain = getValidDomain(name).value_or("");
    return !m_domain.empty();
}

bool SetCookie::checkDomain(std::string_view host) const
{
    return isWithinDomain(splitAtFirst(host, ':').before, m_domain);
}

bool SetCookie::checkExpire(time_t now) const
{
    return m_expires && *m_expires != kFarFutureHttpDate && now >= *m_expires;
}

std::string_view SetCookie::getName() const
{
    return ascii::trim(splitAtFirst(m_pair, '=').before, " ");
}

std::string_view SetCookie::getValue() const
{
    return *splitAtFirst(m_pair, '=').after;
}
