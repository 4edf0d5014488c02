#include "processors/ombrizer/filter_expr.h"

#include "processors/ombrizer/rewrite_messages.h"
#include "processors/ombrizer/rewrite_run.h"
#include "utils/text/ascii.h"
#include "utils/text/utf8.h"

FilterExpr::FilterExpr(ombrFilter rule, bool utf8)
    : m_rule(std::move(rule))
    , m_utf8(utf8)
{
}

bool FilterExpr::isMatchPossible(const RewritePlace& place) const
{
    using enum filterMatchType;
    if (place.scope != m_rule.scope || place.scope == Tag)
        return false;
    if (place.scope == Page)
        return true;
    return ascii::equalsIgnoreCase(place.tag, m_rule.tag)
        && (place.scope == Block || ascii::equalsIgnoreCase(place.attribute, m_rule.attribute));
}

filterResultType FilterExpr::getFilterResult(std::string_view value, std::string& rewritten, RewriteRun& run)
{
    using enum filterResultType;
    rewrite_messages::testing(run.messages(), value, m_rule.pattern);
    if (!compilePattern(run))
        return NoMatch;
    if (value.empty())
        return Rewritten;

    RegexSearch search(*m_regex, value);
    const RegexMatch match = search.find(0, run.searchBudget());
    if (!match)
        return NoMatch;
    if (!m_rule.include)
        return Excluded;
    return compileReplacement(run) && replaceMatches(value, search, match, rewritten, run) ? Rewritten : NoMatch;
}

bool FilterExpr::compilePattern(RewriteRun& run)
{
    if (!m_regex && !m_regex.emplace(m_rule.pattern, RegexOptions{.utf8 = m_utf8}))
        rewrite_messages::badExpression(run.messages(), m_rule.pattern, m_regex->error());
    return static_cast<bool>(*m_regex);
}

bool FilterExpr::compileReplacement(RewriteRun& run)
{
    if (!m_replacement)
        m_replacement = compile_subst(m_rule.replacement);
    if (!m_replacement)
        rewrite_messages::tooManyPieces(run.messages(), m_rule.replacement);
    return m_replacement.has_value();
}

bool FilterExpr::replaceMatches(std::string_view value, RegexSearch& search, RegexMatch match, std::string& result,
                                RewriteRun& run) const
{
    std::size_t position = 0;
    while (match) {
        const std::size_t begin = match.groups[0].begin;
        const std::size_t end = match.groups[0].end;
        if (end == position) {
            // An empty match where the search began inserts nothing; the next search begins a character later.
            position = endOfCharacter(value, position);
            result += value.substr(end, position - end);
        } else {
            result += value.substr(position, begin - position);
            if (!appendReplacement(value, match, result, run))
                return false;
            position = end;
        }

        const bool searchesOn = (m_rule.flags & ombrFilter::Global) && position < value.size() && run.hasTimeLeft();
        match = searchesOn ? search.find(position, run.searchBudget()) : RegexMatch();
    }
    result += value.substr(position);
    return run.admitsSize(result.size());
}

bool FilterExpr::appendReplacement(std::string_view value, const RegexMatch& match, std::string& result,
                                   RewriteRun& run) const
{
    for (const subst_t_def& piece : *m_replacement) {
        result += piece.group ? match.groups[*piece.group].in(value) : piece.literal;
        if (!run.admitsSize(result.size()))
            return false;
    }
    return true;
}

std::size_t FilterExpr::endOfCharacter(std::string_view value, std::size_t position) const
{
    do
        ++position;
    while (m_utf8 && position < value.size() && VCX::Utils::isUtf8TrailByte(value[position]));
    return position;
}
