/*
 * Scans the text of an XPath expression without parsing it. A helper cuts the text at its string
 * literals and hands the stretches in between to a visitor. The length limit and the search for
 * `document()` calls both run on those stretches, so the contents of a literal affect neither.
 */
#include "xslt/engine/expression_text.h"

#include "xslt/engine/failure.h"

#include <algorithm>

namespace xslt {
namespace {

constexpr std::size_t kMaxExpressionLength = 10000;
constexpr std::u16string_view kDocument = u"document";
constexpr std::u16string_view kSpaces = u" \t\r\n";

/// Calls `visit` with each stretch between string literals.
template <class Visitor>
void forEachStretch(std::u16string_view expression, Visitor visit)
{
    while (!expression.empty()) {
        const std::size_t open = expression.find_first_of(u"'\"");
        visit(expression.substr(0, open));
        // A literal ends at the next quote of its own kind, so "it's" is one literal. Without a
        // closing quote the rest goes unvisited.
        const std::size_t close = open == expression.npos ? open : expression.find(expression[open], open + 1);
        if (close == expression.npos)
            return;
        expression.remove_prefix(close + 1);
    }
}

/// Whether a name that follows `before` would only be the end of a longer or a prefixed one.
bool endsInName(std::u16string_view before)
{
    // Digits, '.' and '-' continue a name but start none: "1-document(...)" is a call.
    const std::size_t last = before.find_last_not_of(u"0123456789.-");
    if (last == before.npos)
        return false;
    const char16_t unit = before[last];
    return unit > 127 || unit == u'_' || unit == u':' || (unit >= u'a' && unit <= u'z')
        || (unit >= u'A' && unit <= u'Z');
}

bool stretchCallsDocument(std::u16string_view stretch)
{
    for (std::size_t at = stretch.find(kDocument); at != stretch.npos; at = stretch.find(kDocument, at + 1)) {
        // XPath allows white space between a function's name and its parenthesis.
        const std::size_t next = stretch.find_first_not_of(kSpaces, at + kDocument.size());
        if (next != stretch.npos && stretch[next] == u'(' && !endsInName(stretch.substr(0, at)))
            return true;
    }
    return false;
}

} // namespace

void refuseOverlongExpression(std::u16string_view expression)
{
    std::size_t length = 0;
    // An empty stretch counts as 1, so that a long row of literals still adds up: 'a''b' has two
    // empty stretches and counts 2.
    forEachStretch(expression,
                   [&](std::u16string_view stretch) { length += std::max<std::size_t>(stretch.size(), 1); });
    if (length > kMaxExpressionLength)
        throw Failure{"An XPath expression is too long"};
}

bool callsDocumentFunction(std::u16string_view expression)
{
    bool calls = false;
    forEachStretch(expression, [&](std::u16string_view stretch) { calls = calls || stretchCallsDocument(stretch); });
    return calls;
}

} // namespace xslt
