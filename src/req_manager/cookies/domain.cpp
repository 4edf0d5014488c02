#include "req_manager/cookies/domain.h"

#include "utils/text/ascii.h"

#include <algorithm>

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::size_t kCountryCodeLength = 2;

constexpr std::string_view validDomains[] = {"com", "edu",  "org",  "gov", "net",  "mil",  "int",
                                             "biz", "info", "name", "pro", "aero", "coop", "museum"};

/// Where the last `labels` labels of `name` begin; npos when it has fewer.
std::size_t findStart(std::string_view name, int labels)
{
    for (; labels > 1; --labels) {
        const std::size_t dot = name.rfind('.');
        if (dot == npos)
            return npos;
        name = name.substr(0, dot);
    }
    return name.rfind('.') + 1;
}

/// The second label must be a generic domain, or the beginning of one: the "co" of example.co.uk is.
bool checkDomainValid(std::string_view domain)
{
    std::string_view label = domain.substr(domain.find('.') + 1);
    label = label.substr(0, label.find('.'));
    return std::ranges::any_of(validDomains, [label](std::string_view generic) { return generic.starts_with(label); });
}

} // namespace

bool isIP(std::string_view host)
{
    return host.find_first_not_of("0123456789.") == npos;
}

bool isWithinDomain(std::string_view host, std::string_view domain)
{
    return ascii::endsWithIgnoreCase(host, domain)
        && (host.size() == domain.size() || host[host.size() - domain.size() - 1] == '.');
}

std::optional<std::string> getValidDomain(std::string_view name)
{
    const std::string host = ascii::lowered(name.substr(0, name.find(':')));
    const bool address = isIP(host);
    const bool countryCode = !address && host.size() - findStart(host, 1) == kCountryCodeLength;

    const std::size_t start = findStart(host, countryCode ? 3 : 2);
    if (start == npos)
        return std::nullopt;
    std::string domain = host.substr(start);
    if (address ? start == 0 : !checkDomainValid(domain))
        return std::nullopt;
    return domain;
}
