#include "module/routing/url_patterns.h"

#include "utils/ascii.h"
#include "utils/split.h"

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

UrlPatternList::UrlPatternList(std::string_view list)
{
    for (const std::string_view pattern : Pieces(list, ',')) {
        if (!pattern.empty())
            m_patterns.emplace_back(pattern);
    }
}

bool UrlPatternList::matches(std::string_view uri) const
{
    return std::ranges::any_of(m_patterns, [&](const aregex_t& pattern) { return pattern.is_string_match(uri); });
}
