#include "processors/ombrizer/rfilter.h"

#include "processors/ombrizer/rewrite_messages.h"
#include "processors/ombrizer/rewrite_run.h"
#include "utils/text/ascii.h"
#include "utils/text/split.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxIgnoredTags = 19;

} // namespace

void RFilter::addIgnoredSections(std::string_view list)
{
    m_ignoredTags.clear();
    while (!list.empty() && m_ignoredTags.size() < kMaxIgnoredTags) {
        const SplitText names = splitAtFirst(list, ',');
        m_ignoredTags.push_back(names.before);
        list = names.after.value_or("");
    }
}

bool RFilter::isIgnoredTag(std::string_view tag) const
{
    return ascii::isAmongIgnoreCase(tag, m_ignoredTags);
}

bool RFilter::isMatchPossible(const RewritePlace& place) const
{
    return std::ranges::any_of(m_rules, [&](const FilterExpr& rule) { return rule.isMatchPossible(place); });
}

std::optional<std::string> RFilter::filter(const RewritePlace& place, std::string_view value, RewriteRun& run)
{
    std::optional<std::string> latest;
    for (FilterExpr& rule : m_rules) {
        if (!rule.isMatchPossible(place))
            continue;
        if (!run.hasTimeLeft())
            break;

        std::string rewritten;
        const filterResultType result = rule.getFilterResult(value, rewritten, run);
        if (result == filterResultType::NoMatch)
            continue;
        if (result == filterResultType::Excluded)
            break;

        rewrite_messages::replacing(run.messages(), value, rewritten);
        value = latest.emplace(std::move(rewritten));
        if (!rule.continuesOnMatch())
            break;
    }
    return latest;
}
