#pragma once

#include "processors/ombrizer/replacement.h"
#include "server_core/tag_filter.h"
#include "utils/text/regex.h"

#include <optional>
#include <string>
#include <string_view>

class RewriteRun;

/// Where in a page a text stands. The page has no tag, and the content of an element no attribute.
struct RewritePlace {
    filterMatchType scope;
    std::string_view tag;
    std::string_view attribute;
};

enum class filterResultType { NoMatch, Rewritten, Excluded };

/// One rewrite rule, for one run. Its pattern is compiled on first use and its replacement on the first match.
class FilterExpr {
public:
    /// Of the rule's flags only `Global` has an effect.
    FilterExpr(ombrFilter rule, bool utf8);

    bool isMatchPossible(const RewritePlace& place) const;
    bool continuesOnMatch() const { return m_rule.continueOnMatch; }

    /// Applies the rule to `value`; `rewritten` counts only for that result. An empty value is rewritten to itself by
    /// every rule whose pattern compiles.
    filterResultType getFilterResult(std::string_view value, std::string& rewritten, RewriteRun& run);

private:
    bool compilePattern(RewriteRun& run);
    bool compileReplacement(RewriteRun& run);
    bool replaceMatches(std::string_view value, RegexSearch& search, RegexMatch match, std::string& result,
                        RewriteRun& run) const;
    bool appendReplacement(std::string_view value, const RegexMatch& match, std::string& result, RewriteRun& run) const;
    std::size_t endOfCharacter(std::string_view value, std::size_t position) const;

    ombrFilter m_rule;
    bool m_utf8;
    std::optional<Regex> m_regex;
    std::optional<Replacement> m_replacement;
};
