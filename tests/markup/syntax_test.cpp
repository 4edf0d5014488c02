/*
 * Parses small pages in both dialects and prints the resulting tree, or the numbers and lines of
 * the messages, as one string to compare. Printer walks the tree by std::visit, its overloads
 * calling back into it for the nodes below; outcome() chooses between tree, "too deep" and
 * messages, and check() runs it for both dialects. The last test looks instead at text shared with
 * a source held in several segments.
 */
#include "markup/syntax/parsed_page.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "support/repeated.h"
#include "support/server_metadata.h"
#include "utils/buffers/buffer_stack.h"

#include <gtest/gtest.h>

#include <regex>

using namespace markup;
using namespace std::literals;

namespace {

constexpr Dialect kFirst = Dialect::FirstGeneration;
constexpr Dialect kSecond = Dialect::SecondGeneration;

/// Writes the parts of a tree that these tests look at: texts in <>, operations in ().
struct Printer {
    // A null text prints nothing and an empty one <>, so a missing part can be told from an empty
    // one.
    std::string operator()(const Text* text) const { return text ? "<" + std::string(text->bytes) + ">" : ""; }
    std::string operator()(const Expression* expression) const { return expression ? (*this)(*expression) : ""; }
    std::string preText(const Text* text) const { return text && !text->bytes.empty() ? (*this)(text) : ""; }
    std::string operator()(const Expression& node) const
    {
        return preText(node.preText) + std::visit(*this, node.form);
    }
    std::string operator()(const Statement& node) const { return preText(node.preText) + std::visit(*this, node.form); }
    std::string operator()(const Body& body) const { return (*this)(body.statements) + (*this)(body.trailingText); }

    template <class Node>
    std::string operator()(const Chain<Node>& chain) const
    {
        std::string text;
        for (const Node& node : chain)
            text += (*this)(node);
        return text;
    }

    std::string operator()(const StringLiteral& node) const { return (*this)(node.text); }
    std::string operator()(const NumberLiteral& node) const { return std::string(node.digits->bytes); }
    std::string operator()(const Texts& node) const { return (*this)(node.pieces); }
    std::string operator()(const ListLiteral& node) const { return "[" + (*this)(node.items) + "]"; }
    std::string operator()(const DictionaryLiteral& node) const { return "{" + (*this)(node.items) + "}"; }
    std::string operator()(const Call& node) const
    {
        return "$" + (*this)(node.name) + "[" + (*this)(node.items) + "]";
    }
    std::string operator()(const VariableReference& node) const
    {
        return "$" + (*this)(node.name) + (*this)(node.key) + (node.fallback ? "|" : "") + (*this)(node.fallback);
    }
    std::string operator()(const Operation& node) const
    {
        // Indexed by the value of node.op, so the order has to follow that enumeration, and an
        // operator added there needs its sign at the same place. "-" stands twice, for the sign
        // and for subtraction. A unary operation has no right side and shows its sign behind the
        // operand: -a becomes (<a>-).
        static constexpr const char* kSigns[] = {"-",       "~",         "!", "&",  "|",  "^",  "&&", "||",  ">>",
                                                 "<<",      "<",         ">", "==", "<=", ">=", "!=", "has", "has_i",
                                                 "matches", "matches_i", "+", "-",  "*",  "/",  "%",  ".."};
        return "(" + (*this)(node.left) + kSigns[static_cast<int>(node.op)] + (*this)(node.right) + ")";
    }

    std::string operator()(const Insertion& node) const { return (*this)(node.expression); }
    std::string operator()(const TextBlock& node) const { return "text" + (*this)(node.text); }
    std::string operator()(const EvalBlock& node) const { return "eval" + (*this)(node.source); }
    std::string operator()(const Hidden& node) const { return "hidden{" + (*this)(node.body) + "}"; }
    std::string operator()(const VarsBlock& node) const { return "vars{" + (*this)(node.body) + "}"; }
    std::string operator()(const SetVariable& node) const
    {
        const Assignment& set = *node.assignment;
        return (*this)(set.name) + (*this)(set.key) + "=" + (*this)(set.value) + (*this)(set.bodyText);
    }
    std::string operator()(const Include& node) const
    {
        // A negative maxwait means that the tag gave none and is left out. The ttl is printed as
        // the parser stored it, so 30 shows as 30s in the first dialect.
        const IncludeAttributes& tag = *node.attributes;
        return "include" + (*this)(tag.src) + (*this)(tag.entity) + std::string(tag.ttl)
            + (tag.maxwait < 0 ? "" : std::to_string(tag.maxwait));
    }
    // Catches the node types without an overload of their own, such as those of esi:throw and
    // esi:remove, which then print as "_" instead of failing to compile. The overloads above win
    // because they are more specific.
    std::string operator()(const auto&) const { return "_"; }
};

/// The tree of an accepted page; for a refused one its messages as "number@line".
std::string outcome(const BufferStack& source, Dialect dialect)
{
    TsiDebug messages(nullptr);
    const ParsedPage page(source, dialect, messages);
    if (page.result() == ParseResult::Accepted)
        return Printer()(page.body());
    if (page.result() == ParseResult::TooDeep)
        return "too deep";
    return std::regex_replace(messages.text(), std::regex(R"(\[(\d+)\]: Line (\d+).*\n)"), "$1@$2;");
}

std::string outcome(std::string_view page, Dialect dialect)
{
    return outcome(BufferStack(std::string(page)), dialect);
}

// Holds views, so a page put together at run time must live until check() returns; temporaries
// written in the call itself do.
struct Case {
    std::string_view page;
    std::string_view first;
    std::string_view second = first;
};

void check(std::initializer_list<Case> cases)
{
    for (const Case& row : cases) {
        EXPECT_EQ(outcome(row.page, kFirst), row.first) << "first generation: " << row.page;
        EXPECT_EQ(outcome(row.page, kSecond), row.second) << "second generation: " << row.page;
    }
}

TEST(Syntax, TextAndEscapes)
{
    // A lone "\n" before a tag disappears from the page and from esi:vars, but esi:eval keeps it.
    // In esi:vars a backslash escapes; in plain text \$(x) is kept as written, and in <!--esi the
    // backslash stays while $(x) is still a reference. If esi:set has both a value and a body, the
    // value wins.
    check({
        {"", ""},
        {"\n", ""},
        {R"(a\$(x)<ESI:vars></esi:vars><esi)", R"(<a\$(x)<ESI:vars></esi:vars><esi>)"},
        {"a\0b<esi:vars>\0</tsi:vars\n>"sv, "<a\0b>vars{<\0>}"sv},
        {"\n<esi:vars>\n$(x)\n</esi:vars>\r\n", "vars{<\n>$<x>}<\r\n>"},
        {R"(<esi:vars>\$a\\\<esi:</esi:vars>)", R"(vars{<$a\<esi:>})"},
        {R"(<!--esifoo\$(x)<!--esi->-->z)", R"(hidden{<foo\>$<x><<!--esi->>}<z>)"},
        {"<esi:text>$(x)<b</esi:textx></esi:text \n>", "text<$(x)<b</esi:textx>>"},
        {"<esi:eval>\n</esi:eval>", "eval<\n>"},
        {"<esi:set name=\"a{1}\" value=\"$(x)\\\n\"/>", "<a>1=<$(x)\\\n>"},
        {"<esi:set name=\"a\">Hi $(n)!</esi:set>", "<a>=<Hi >$<n><!>"},
        {"<esi:set name=\"a\" value=\"v\">Hi $(n)!</esi:set>", "<a>=<v>"},
        {"<esi:include src=\"a\nb\\\"$(x)\"/>", "include<ab\">$<x>", "include<a><b><\">$<x><>"},
    });
    const std::string manyEscapes = "<esi:vars>" + repeated("\\$", 2000) + "</esi:vars>";
    check({{manyEscapes, "vars{<" + repeated("$", 2000) + ">}"}});
}

TEST(Syntax, BackslashSettingIsReadByDialect)
{
    useServerMetadata({{"vcx-disable-esi-backslash", "2"}});
    // With the setting at 2 the first dialect still escapes, while the second keeps the backslash
    // as text and reads $(x) as a reference.
    check({{R"(<esi:vars>\$(x)</esi:vars>)", "vars{<$(x)>}", R"(vars{<\>$<x>})"}});
    // The tests after this one expect a backslash to escape in both dialects, so the setting must
    // not outlast it.
    publishMetadata(nullptr, nullptr);
}

TEST(Syntax, Expressions)
{
    // The first dialect gives + and * the same rank and works from left to right, so 1+2*3 groups
    // as (1+2)*3; the second binds * tighter. From loosest to tightest the logic and bit operators
    // go ||, &&, |, ^, &. hasty stays one word although it begins with the operator has.
    const Case cases[] = {
        {"1+2*3", "((1+2)*3)", "(1+(2*3))"},
        {"-a*b%2", "(((<a>-)*<b>)%2)"},
        {"a||b&&c|1^2&3", "(<a>||(<b>&&(<c>|(1^(2&3)))))"},
        {"a==b has hasty", "((<a>==<b>)has<hasty>)"},
        {"x<<2<=3", "((<x><<2)<=3)"},
        {R"('it\'s' + '''a 'b' \c''' + '')", R"(((<it's>+<a 'b' \c>)+<>))"},
        {"$ f ((1+2)*3, 1..2)", "$<f>[((1+2)*3)(1..2)]"},
        {"$( a{$(k)} | (1) )", "$<a>$<k>|1"},
        {"{'a':[1,2],b:{}}", "{<a>[12]<b>{}}"},
    };
    for (const Case& row : cases) {
        const std::string page = "<esi:assign name=\"v\" value=\"" + std::string(row.page) + "\"/>";
        check({{page, "<v>=" + std::string(row.first), "<v>=" + std::string(row.second)}});
    }
}

TEST(Syntax, AttributeChecks)
{
    // A failed check ends the page without a further 1000, so the unclosed esi:include around
    // esi:param is not reported. maxwait is read up to the first character that is no digit, after
    // any blanks: " 5x" is 5.
    check({
        {R"(<esi:include src="a" ttl="30"/>)", "include<a>30s", "include<a>30"},
        {R"(<esi:include src="a" ttl="h" maxwait=" 5x" vcx="a" vcx="b"/>)", "include<a>h5"},
        {R"x(<esi:include src="a" entity="x$(y)"/>)x", "include<a><x>$<y>", "include<a><x>$<y><>"},
        {R"(<esi:include src="a" entity="$(y)z"/>)", "1000@1;", "include<a>$<y><z>"},
        {R"(<esi:include src="a" src="b"/>)", "1004@1;"},
        {R"(<esi:include alt="a"/>)", "1004@1;"},
        {R"(<esi:eval alt="a"/>)", "1004@1;"},
        {R"(<esi:include src="a" ttl="2hx"/>)", "1012@1;"},
        {R"(<esi:include src="a" maxwait="99999999999"/>)", "1012@1;"},
        {R"(<esi:include src="a" no-store="yes"/>)", "1012@1;"},
        {R"(<esi:include src="a" ttl=""/>)", "1020@1;"},
        {R"(<esi:set name="a" name="b"/>)", "1008@1;"},
        {R"(<esi:set type="expr" type="expr"/>)", "1009@1;"},
        {R"(<esi:assign value="1" value="1"/>)", "1010@1;"},
        {"<esi:set name=\"a\">\n</esi:set>", "1011@2;"},
        {R"(<esi:set type="expr"/>)", "1011@1;", "1011@1;1011@1;"},
        {R"(<esi:include src="a"><esi:param name="a" name="b"/>)", "1016@1;"},
        {R"(<esi:include src="a"><esi:param value="1" value="1"/>)", "1017@1;"},
        {R"(<esi:include src="a"><esi:param type="expr"/>)", "1018@1;"},
        {R"(<esi:include src="a"><esi:param value="1"/>)", "1019@1;"},
    });
}

TEST(Syntax, Errors)
{
    check({
        {"\n\n<esi:tryx>", "1001@3;1000@3;"},
        {R"(<esi:include srcx="a"/>)", "1002@1;1000@1;"},
        {"<esi:include src='a'/>", "1002@1;1000@1;"},
        {"<esi:vars></esi:param>", "1003@1;1000@1;"},
        {"<esi:set name=\"a\n-\"/>", "1005@2;1000@2;", "1024@1;1005@2;1000@2;"},
        {R"(<esi:set type="int"/>)", "1006@1;1000@1;"},
        {"<esi:vars>$5</esi:vars>", "1013@1;1000@1;"},
        {"<esi:vars>\nunclosed\n", "1000@3;"},
        {"<esi:vars>$(a\0)</esi:vars>"sv, "1000@1;"},
        {R"(<esi:choose><esi:when matchname="m" test="x">)", "1000@1;"},
        {"<esi:throw/>", "1001@1;1000@1;", "_"},
        {"<esi:remove><esi:debug/></esi:remove>", "1000@1;", "_"},
        {"<esi:vars><esi:remove></esi:remove></esi:vars>", "1000@1;"},
        {R"(<esi:function name="f"><esi:function name="g">)", "1025@1;"},
        {R"(<esi:function name="f"><esi:eval>)", "1026@1;"},
        {R"(<esi:function name="f"></esi:function><esi:return/>)", "1027@1;"},
        {R"(<esi:foreach collection="a"><esi:break/></esi:foreach><esi:break/>)", "1028@1;"},
    });
    // Neither page is closed, and still the depth is what is reported, not the missing end.
    check({{repeated("<esi:vars>", 4000), "too deep"}, {"<esi:vars>$f(" + repeated("(", 20000), "too deep"}});
}

TEST(Syntax, SharedTextSpansSegments)
{
    BufferStack source;
    // The cuts fall inside the text before the tag and inside the tag itself, and the text after
    // it lies in three pieces.
    for (const char* piece : {"ab", "c<es", "i:debug/>d", "e", "f"})
        source.insert(piece, BufferStack::kEnd);

    TsiDebug messages(nullptr);
    const ParsedPage page(source, kFirst, messages);
    ASSERT_EQ(page.result(), ParseResult::Accepted);
    EXPECT_EQ(page.share(*page.body().trailingText)->toString(), "def");
    const auto before = page.share(*page.body().statements.first->preText);
    EXPECT_EQ(before->toString(), "abc");
    // Equal addresses show that share() hands out the bytes of the source instead of a copy.
    EXPECT_EQ((*before->segments()).data(), (*source.segments()).data());
}

} // namespace
