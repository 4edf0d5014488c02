// Whatever a page or a stylesheet does, the request ends, with its message.

#include "xslt/xslt_pages.h"

namespace test {
namespace {

using Limits = XsltTest;

const std::string kStackLimit = "[3012]: Error during XSLT transformation: Processor's stack limit reached.\n";
// High enough that the configured depth is never what ends a run, so the real stack or the memory
// limit has to.
const Settings kAnyDepth = {{"vcx-xslt-stack-depth-limit", "100000000"}};
// Keeps the CPU bound from ending a run before the limit under test does.
const Settings kAmpleTime = {{"vcx-max-esi-time-limit", "200000"}};

/// Calls a template with `$p` = `first`, which calls itself with `next` for as long as `condition` holds.
Origin recursion(const std::string& first, const std::string& next, const std::string& condition)
{
    // The value lands inside a double-quoted attribute, so it may hold single quotes but no double
    // ones.
    const auto call = [](const std::string& value) {
        return R"(<xsl:call-template name="r"><xsl:with-param name="p" select=")" + value
            + R"("/></xsl:call-template>)";
    };
    // The condition is tested on entry, before the next call. With "370", "$p - 1" and "$p" the
    // template runs for 370 down to 0 and stops there because 0 is false; with "1" as the
    // condition it never stops by itself.
    return withSheet(textSheet(call(first),
                               R"(<xsl:template name="r"><xsl:param name="p"/><xsl:if test=")" + condition + R"(">)"
                                   + call(next) + "</xsl:if></xsl:template>"));
}

/// Entities a0 to a9, each ten times the one before.
std::string multiplyingEntities(const std::string& kind, const std::string& sign)
{
    // With ten entities, a9 stands for 10^9 copies of "lol", about 3 GB of text from a declaration
    // of a few hundred bytes.
    std::string declarations = "<!ENTITY " + kind + " a0 'lol'>";
    for (int i = 1; i < 10; ++i) {
        declarations += "<!ENTITY " + kind + " a" + std::to_string(i) + " '"
            + repeated(sign + "a" + std::to_string(i - 1) + ";", 10) + "'>";
    }
    return declarations;
}

TEST_F(Limits, Depth)
{
    // Each call wraps the next in 900 elements and the calls run from n = 0 to n = 12, so the
    // fragment gets 13 * 900 = 11700 levels deep. The stylesheet itself nests only some 900
    // levels, fewer than the 1000 that the parser is shown to accept below.
    const std::string nested = "<xsl:template name='r'><xsl:param name='n' select='0'/>" + repeated("<a>", 900)
        + "<xsl:if test='$n != 12'><xsl:call-template name='r'><xsl:with-param name='n' select='$n + 1'/>"
          "</xsl:call-template></xsl:if>"
        + repeated("</a>", 900) + "</xsl:template><xsl:variable name='v'><xsl:call-template name='r'/></xsl:variable>";
    // The counts 370 and 380 enclose the default limit; 490 calls would fail under it and pass
    // with a setting of 0. In the evaluate() case the text of d is the very expression that
    // evaluates d, so it calls itself without end. Brackets count against an expression only where
    // they nest: the 20000 inside a quoted literal are plain characters.
    const PageCase cases[] = {
        {.name = "370 calls", .page = page(), .origin = recursion("370", "$p - 1", "$p")},
        {.name = "380 calls",
         .page = page(),
         .status = 500,
         .messages = {kStackLimit},
         .origin = recursion("380", "$p - 1", "$p")},
        {.name = "a limit of 0 means 1000",
         .page = page(),
         .origin = recursion("490", "$p - 1", "$p"),
         .metadata = {{"vcx-xslt-stack-depth-limit", "0"}}},
        {.name = "evaluate() until the real stack runs low",
         .page = page("<d>xalan:evaluate(/d)</d>"),
         .status = 500,
         .messages = {kStackLimit},
         .origin = printing("xalan:evaluate(/d)"),
         .metadata = kAnyDepth},
        {.name = "a deep fragment",
         .page = page(),
         .status = 500,
         .messages = {kStackLimit},
         .origin = withSheet(textSheet(valueOf("$v"), nested))},
        {.name = "1000 elements", .page = repeated("<a>", 1000) + repeated("</a>", 1000)},
        {.name = "1001 elements",
         .page = repeated("<a>", 1001) + repeated("</a>", 1001),
         .status = 500,
         .messages = {"[3011]: Error parsing XML: Elements are nested too deeply. \n"}},
        {.name = "brackets",
         .page = page(),
         .status = 500,
         .origin = printing(repeated("(", 100000) + "1" + repeated(")", 100000))},
        {.name = "brackets for evaluate()",
         .page = page("<d>" + repeated("(", 100000) + "</d>"),
         .status = 500,
         .messages = {"An XPath expression is too long"},
         .origin = printing("xalan:evaluate(d)")},
        {.name = "a long literal",
         .page = page(),
         .body = "20000",
         .origin = printing("string-length('" + repeated("(", 20000) + "')")},
    };
    expectPages(cases, xmlPages({}, kAmpleTime));
}

TEST_F(Limits, CpuTime)
{
    const std::string everyElement = "<xsl:for-each select='//a'>";
    // With 60000 elements, three nested loops make about 2 * 10^14 rounds. The elements are all
    // empty, so "//a != //a" finds no differing pair and cannot stop early. The innermost loop
    // body writes nothing, so the output size cannot end the run first.
    const Origin runaways[] = {
        withSheet(textSheet(repeated(everyElement, 3) + "<xsl:if test='0'/>" + repeated("</xsl:for-each>", 3))),
        printing("count(//a[count(//a[count(//a)])])"),
        printing("//a != //a"),
        printing("count(//a[document('')/x or count(//a[count(//a)])])"),
    };
    for (const Origin& origin : runaways) {
        // The stylesheet's text serves as the case name, which tells the runaways apart when one
        // fails.
        const Response response = expectPage({.name = origin.at("/s.xsl").body,
                                              .page = page("<d>" + repeated("<a/>", 60000) + "</d>"),
                                              .status = 500,
                                              .messages = {"[3012]: Error during XSLT transformation: CPU bound"}},
                                             xmlPages(origin, {{"vcx-max-esi-time-limit", "1500"}}));
        EXPECT_TRUE(response.featureBits & kResourceBoundBit);
    }
}

// Each expression spends its time inside a single function call, so a clock that is read only
// between instructions would notice too late.
TEST_F(Limits, TimeOfOneSearch)
{
    const std::string document = page("<d>" + std::string(800000, 'a') + "</d>");
    // For contains(), 2400000 letters are searched for 800000 letters and a "b": a plain search
    // compares 800000 letters at each start before it fails. For translate(), each of 800000
    // letters is looked up in a list of 800000 that does not have it.
    for (const char* search :
         {"contains(concat(d, d, d), concat(d, 'b'))", "translate(d, translate(d, 'a', 'b'), '')"}) {
        expectPage({.name = search, .page = document, .status = 500, .messages = {"CPU bound"}},
                   xmlPages(printing(search), {{"vcx-max-esi-time-limit", "300"}}));
    }
}

TEST_F(Limits, Memory)
{
    const std::string memoryLimit = "Processor's memory limit reached";
    // General entities expand when a9 is used, parameter entities already while the next one is
    // declared, so the DTD needs no reference to a9. XML allows such references inside a
    // declaration only in the external subset, hence d.dtd. The large entity needs just 40000
    // expansions but 4 * 10^9 characters, so memory stops it and not the count. The doubling
    // string passes 2^31 characters after 30 calls, well within the default depth.
    const PageCase cases[] = {
        {.name = "nested entities",
         .page = "<!DOCTYPE d [" + multiplyingEntities("", "&") + "]><d>&a9;</d>",
         .status = 500,
         .messages = {"[3011]", "entity expansions"}},
        {.name = "nested parameter entities",
         .page = "<!DOCTYPE d SYSTEM 'd.dtd'><d/>",
         .status = 500,
         .messages = {"[3011]", memoryLimit},
         .origin = {{"/d.dtd", {multiplyingEntities("%", "%")}}}},
        {.name = "one large entity, repeated",
         .page = "<!DOCTYPE d [<!ENTITY a '" + std::string(100000, 'x') + "'>]><d>" + repeated("&a;", 40000) + "</d>",
         .status = 500,
         .messages = {"[3011]", memoryLimit}},
        {.name = "a doubling string",
         .page = page(),
         .status = 500,
         .messages = {"[3012]", memoryLimit},
         .origin = recursion("'ab'", "concat($p, $p)", "1")},
        {.name = "endless recursion without a depth limit",
         .page = page(),
         .status = 500,
         .messages = {"[3012]", memoryLimit},
         .origin = recursion("1", "concat($p, '')", "1"),
         .metadata = kAnyDepth},
    };
    expectPages(cases, xmlPages({}, kAmpleTime));
}

TEST_F(Limits, OutputSize)
{
    const std::string outputLimit = "[3012]: Error during XSLT transformation: Output buffer size limit reached.\n";
    // The limit is inclusive: 10 characters pass and 11 fail. In the last case the text is also 11
    // characters long, yet the message that ends the run is reported instead of the overflow.
    const PageCase cases[] = {
        {"at the limit", page("<d>0123456789</d>"), 200, "0123456789"},
        {"beyond it", page("<d>0123456789a</d>"), 500, {}, {outputLimit}},
        {"far beyond it", page("<d>" + std::string(20000, 'a') + "</d>"), 500, {}, {outputLimit}},
        {.name = "unwritten when another error ends the run",
         .page = page("<d>0123456789a</d>"),
         .status = 500,
         .messages = {"stop"},
         .origin = withSheet(textSheet(valueOf("d") + "<xsl:message terminate='yes'>stop</xsl:message>"))},
    };
    expectPages(cases, xmlPages(printing("d"), {{"vcx-xslt-output-limit", "10"}}));
}

TEST_F(Limits, Fetches)
{
    // A limit of 0 falls back to 15, as the first two cases show.
    const Settings fallbackIncludeLimit = {{"vcx-xslt-include-limit", "0"}};
    // The importing stylesheet counts as well, so 14 imports make 15 includes. Repeats of one URL
    // are counted one by one.
    const auto importing = [](int count) { return withSheet(textSheet("", repeated(importOf("empty.xsl"), count))); };
    // Each round of the growing loop puts another "./" into the URL, so a comparison of URLs would
    // not find the loop and the recursion limit has to end it. With document(), s.xsl and two
    // documents make 3 against a limit of 2. "<page/>" has 7 bytes, one more than its limit.
    const PageCase cases[] = {
        {.name = "15 includes", .page = page(), .origin = importing(14), .metadata = fallbackIncludeLimit},
        {.name = "16 includes",
         .page = page(),
         .status = 500,
         .origin = importing(15),
         .metadata = fallbackIncludeLimit},
        {.name = "a loop that never repeats its URL",
         .page = instruction("./growing.xsl") + "<d/>",
         .status = 500,
         .origin = {{"/./growing.xsl", {stylesheet(importOf("./growing.xsl"))}},
                    {"/././growing.xsl", {stylesheet(importOf("./growing.xsl"))}}},
         .metadata = {{"vcx-xslt-recursion-limit", "1"}}},
        {.name = "document() counts too",
         .page = page("<d><a>empty.xsl?1</a><a>empty.xsl?2</a></d>"),
         .status = 500,
         .messages = {"[2044]"},
         .origin = printing("document(//a)"),
         .metadata = {{"vcx-xslt-include-limit", "2"}}},
        {.name = "the size of the page",
         .page = "<page/>",
         .status = 500,
         .messages = {"[2010]"},
         .metadata = {{"vcx-xslt-total-file-size-limit", "6"}}},
    };
    expectPages(cases, xmlPages({{"/empty.xsl", {stylesheet("")}}}));
}

} // namespace
} // namespace test
