#pragma once

#include "processors/ombrizer/filter_expr.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The rewrite rules of one run in their order, and the tags whose content is left alone.
class RFilter {
public:
    void append(FilterExpr rule) { m_rules.push_back(std::move(rule)); }

    /// Takes the first 19 names of a comma-separated list, untrimmed. The list must outlive the filter.
    void addIgnoredSections(std::string_view list);
    bool isIgnoredTag(std::string_view tag) const;

    /// Whether any rule applies there.
    bool isMatchPossible(const RewritePlace& place) const;

    /// Runs the rules that apply, up to the first exclude rule that matches or the first rewrite that does not
    /// continue. Nothing when no rule has rewritten the value.
    std::optional<std::string> filter(const RewritePlace& place, std::string_view value, RewriteRun& run);

private:
    std::vector<FilterExpr> m_rules;
    std::vector<std::string_view> m_ignoredTags;
};
