#include "req_manager/cookies/same_site.h"

#include "req_manager/cookies/domain.h"
#include "utils/text/ascii.h"

#include <algorithm>

namespace {

constexpr std::string_view g_pTLD[] = {".com", ".net", ".org", ".gov", ".mil", ".int", ".edu"};

std::string_view withoutLogin(std::string_view authority)
{
    return authority.substr(authority.rfind('@') + 1);
}

std::string_view withoutPort(std::string_view authority)
{
    const std::size_t colon = authority.rfind(':');
    const bool hasPort = colon != authority.npos && !authority.ends_with(']');
    return hasPort ? authority.substr(0, std::max<std::size_t>(colon, 1)) : authority;
}

bool isAddress(std::string_view host)
{
    return host.starts_with('[') || isIP(host);
}

/// How many whole labels the two names share at their ends. The first label of a name does not count.
std::ptrdiff_t sharedLabels(std::string_view a, std::string_view b)
{
    const auto sharedEnd = std::mismatch(a.rbegin(), a.rend() - 1, b.rbegin(), b.rend() - 1).first;
    return std::count(a.rbegin(), sharedEnd, '.');
}

bool isSameSite(std::string_view firstAuthority, std::string_view secondAuthority)
{
    const std::string_view first = withoutPort(firstAuthority);
    const std::string_view second = withoutPort(secondAuthority);
    if (first.empty() || second.empty() || isAddress(first) || isAddress(second))
        return first == second;
    if (isWithinDomain(first, second) || isWithinDomain(second, first))
        return true;

    const bool listedTld = std::ranges::any_of(g_pTLD, [&](auto tld) { return secondAuthority.ends_with(tld); });
    return sharedLabels(first, second) >= (listedTld ? 2 : 3);
}

} // namespace

int cookiesCompareTLD(std::string_view first, std::string_view second)
{
    return isSameSite(ascii::lowered(withoutLogin(first)), ascii::lowered(withoutLogin(second))) ? 0 : -1;
}
