/*
 * Builds three pages of 3000 repeated groups each, one dense in tags, one mostly plain text and
 * one heavy in expressions, so that a caller can serve each and compare its tree's memory with a
 * recorded size.
 */
#pragma once

// Pages of the shapes that weigh differently in a parse tree, for measuring what a cached tree holds.

#include "support/messages.h"

#include <string>
#include <vector>

namespace test {

struct TreeShape {
    const char* name;
    Answer page;
};

inline std::vector<TreeShape> treeShapes()
{
    std::string tags, text, expressions;
    for (int group = 0; group < 3000; ++group) {
        const std::string n = std::to_string(group);
        // The raw string ends at the first )" so the number lands inside the parentheses: group 7
        // tests $(v7) == 7.
        tags += R"(<esi:assign name="v)" + n + R"(" value=")" + n + R"("/><esi:choose><esi:when test="$(v)" + n
            + ") == " + n + R"("><esi:vars>[$(v)" + n + ")]</esi:vars></esi:when><esi:otherwise>x</esi:otherwise>"
            + "</esi:choose>\n";
        text += "<p>Some text between the tags, and some more text to fill a line.</p>"
                "<esi:vars>$(QUERY_STRING{a})</esi:vars>\n";
        expressions += R"(<esi:assign name="d" value="{'a': [1, 2, 3, $(x) + 4 * 5], 'b': $upper('q')}"/>)"
                       "<esi:vars>$str($(d{'a'}))</esi:vars>\n";
    }
    return {{"tags", {tags}}, {"text", {text}}, {"expressions", {expressions}}};
}

} // namespace test
