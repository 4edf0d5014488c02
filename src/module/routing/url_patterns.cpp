#include "module/routing/url_patterns.h"

#include "utils/text/ascii.h"
#include "utils/text/split.h"

namespace {

std::vector<aregex_t> compileList(std::string_view list)
{
    std::vector<aregex_t> patterns;
    for (const std::string_view pattern : Pieces(list, ',')) {
        if (!pattern.empty())
            patterns.emplace_back(pattern);
    }
    return patterns;
}

} // namespace

aregex_t::aregex_t(std::string_view pattern, Case mode)
    : m_case(mode)
{
    for (const std::string_view part : Pieces(pattern, '*'))
        m_parts.push_back(mode == Case::Ignored ? ascii::lowered(part) : std::string(part));
}

bool aregex_t::is_string_match(std::string_view uri) const
{
    return m_case == Case::Ignored ? matchesAsWritten(ascii::lowered(uri)) : matchesAsWritten(uri);
}

bool aregex_t::matchesAsWritten(std::string_view uri) const
{
    if (m_parts.size() == 1)
        return uri == m_parts.front();
    // The suffix may overlap the other parts.
    if (!uri.starts_with(m_parts.front()) || !uri.ends_with(m_parts.back()))
        return false;
    std::size_t at = m_parts.front().size();
    for (auto middle = m_parts.begin() + 1; middle + 1 != m_parts.end(); ++middle) {
        at = uri.find(*middle, at);
        if (at == uri.npos)
            return false;
        at += middle->size();
    }
    return true;
}

includeurls_handle_t::includeurls_handle_t(std::string_view includes, std::string_view excludes)
    : m_includes(compileList(includes))
    , m_excludes(compileList(excludes))
{
}

UrlVerdict includeurls_handle_t::includeurls_test(std::string_view uri) const
{
    const auto matches = [&](const aregex_t& pattern) { return pattern.is_string_match(uri); };
    if (std::ranges::any_of(m_excludes, matches))
        return UrlVerdict::Excluded;
    return std::ranges::any_of(m_includes, matches) ? UrlVerdict::Included : UrlVerdict::Unlisted;
}
