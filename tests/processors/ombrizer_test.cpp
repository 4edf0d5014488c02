/*
 * Checks a processor that rewrites served pages by regex rules, which come to it as metadata
 * settings. The tables list a page, its rules and the expected body, and expectRewrites turns the
 * rows into page cases for the shared harness. A rule works on the whole page, on blocks, on
 * attribute text or on URLs, and the tests go from plain replacement through rule order,
 * variables, attributes and blocks to broken markup, messages and limits. The last three tests
 * talk to the host or the harness directly, because they need random segment sizes, the debug
 * output or a failure status.
 */
#include "processors/processor_test.h"
#include "support/repeated.h"

#include <random>

using namespace std::literals;
using test::PageCase;

namespace {

using Ombrizer = ProcessorTest;

const std::string kAttr = R"(scope="attr" )";
const std::string kBlock = R"(scope="block" )";
const std::string kPage = R"(scope="page" )";
const std::string kGlobal = R"(flags="g" )";
const std::string kContinue = R"(onmatch="continue" )";
const test::Lines kUtf8 = {"Content-Type: text/html; charset=utf-8"};

// One row of a table. The trailing fields may be left out, so a row without a result expects the
// page back unchanged, and a row without messages passes an empty list on to the page case.
struct Rewrite {
    std::string name;
    test::Settings rules;
    std::string page;
    std::optional<std::string> result; ///< Nothing when the page stays as it is.
    std::vector<std::string> messages;
    test::Lines pageHeaders;
};

/// Each page is served whole, and again a byte at a time.
void expectRewrites(std::initializer_list<Rewrite> rows)
{
    for (const Rewrite& row : rows) {
        // The request is the same for all rows, so expected URLs rest on the directory /dir/, and
        // the variable tests read id=5 and dot=. from its query.
        const PageCase page{.name = row.name,
                            .page = row.page,
                            .body = row.result.value_or(row.page),
                            .messages = row.messages,
                            .request = {"/dir/page.html?id=5&dot=."},
                            .metadata = row.rules,
                            .pageHeaders = row.pageHeaders};
        for (const std::size_t segmentSize : {0, 1})
            test::expectPage(page, {.kind = OMBRIZER_PROCESSOR, .segmentSize = segmentSize});
    }
}

// The scope stands in front of the caller's properties, which is why the property constants end in
// a blank: joined without one, two of them would run together.
auto pageRule(const std::string& regex, const std::string& properties = "", const std::string& type = "include")
{
    return rule("any", regex, kPage + properties, type);
}

} // namespace

TEST_F(Ombrizer, ReplacesMatches)
{
    // In the third row the match is "b" alone: $1 is empty, $2 unset, $3 is "b", $7 does not exist
    // and $0 is "b", which leaves [bb]. In $12 one digit is the group and the 2 is plain text.
    // With ten groups $9 is "i", and "k" lies outside the match. A replacement of 100 pieces makes
    // its rule unusable, so the next rule turns "a" into "b", while 99 pieces and a closing
    // literal still work.
    expectRewrites({
        {"the first match", {pageRule("/X/-/")}, "aXbXc", "a-bXc"},
        {"every match", {pageRule("/X/-/", kGlobal)}, "aXbXc", "a-b-c"},
        {"groups that are empty, unset or absent", {pageRule("/(x*)(y)?(b)/[$1$2$3$7$0]/")}, "abc", "a[bb]c"},
        {"one digit, escapes, a lone dollar", {pageRule(R"(/(b)/$12\$1\\x$/)")}, "abc", R"(ab2$1\x$c)"},
        {"over nine groups", {pageRule("/" + repeated("(.)", 10) + "/$9/")}, "abcdefghijk", "ik"},
        {"an empty match at the position inserts nothing", {pageRule("/^/-/", kGlobal)}, "ab"},
        {"an empty match further on does", {pageRule("/(?=b)|$/-/", kGlobal)}, "abcc", "a-bcc-"},
        {"the other flags do nothing", {pageRule("/a.b|c/-/", R"(flags="smxi")")}, "a\nb C"},
        {"bytes after a NUL", {pageRule("/a/b/", kGlobal)}, "a\0a"s, "b\0b"s},
        {"an empty page", {pageRule("/^/x/")}, ""},
        {"bytes of a single-byte page", {pageRule("/./x/", kGlobal)}, "é", "xx"},
        {"characters of a decoded page", {pageRule("/./x/", kGlobal)}, "é", "x", {}, kUtf8},
        {"an empty match before a character", {pageRule("/b*/-/", kGlobal)}, "ébéb", "é-é-", {}, kUtf8},
        {"99 pieces and a last literal", {pageRule("/a/" + repeated("$0", 99) + "b/")}, "a", repeated("a", 99) + "b"},
        {"100 pieces", {pageRule("/a/" + repeated("$0", 100) + "/"), pageRule("/a/b/")}, "a", "b"},
        {"a spent budget is no match", {pageRule("/a/b/"), {"vcx-max-regex-loops", "0"}}, "a"},
    });
}

TEST_F(Ombrizer, RunsRulesInOrder)
{
    const auto exclude = [](const std::string& regex) { return pageRule(regex, "", "exclude"); };
    // A rule that misses passes the page on, and one that rewrites ends the chain unless it
    // continues. In the fourth row "a" becomes "b", the exclude rule then matches that "b" and
    // stops the chain, so the rule from "b" to "c" does not run. A page rule switches the
    // attribute rules off even when its own regex misses, as /x/ does here.
    expectRewrites({
        {"a rewrite ends the chain", {pageRule("/x/y/"), pageRule("/a/b/"), pageRule("/b/c/")}, "a", "b"},
        {"unless it continues", {pageRule("/a/b/", kContinue), pageRule("/b/c/")}, "a", "c"},
        {"an exclude rule vetoes", {exclude("/a/"), pageRule("/a/b/")}, "a"},
        {"and keeps an earlier rewrite", {pageRule("/a/b/", kContinue), exclude("/b/"), pageRule("/b/c/")}, "a", "b"},
        {"a page rule disables the others", {pageRule("/x/y/"), rule("a/href", "/a/b/", kAttr)}, "<a href=a>"},
        {"scope tag never applies", {rule("a/href", "/a/b/", R"(scope="tag")")}, "<a href=a>a</a>"},
    });
}

TEST_F(Ombrizer, PutsVariablesIntoRules)
{
    expectRewrites({
        {"in both texts", {pageRule("/$(QUERY_STRING{id})/$(HTTP_HOST)$(none)/")}, "456", "4www.example.com6"},
        {"unescaped", {pageRule("/$(QUERY_STRING{dot})/-/")}, "a.", "-."},
        {"the last key; no closing brace", {pageRule("/a/$(QUERY{x}_STRING{id)/")}, "a", "5"},
        {"a doubled dollar", {pageRule("/a/$$$(HTTP_HOST)/")}, "a", "$$(HTTP_HOST)"},
        {"left open", {pageRule("/a/b$(c/")}, "a", "b", {"[2031]: '$(' sign not closed in regex replacement.\n"}},
    });
}

TEST_F(Ombrizer, RewritesAttributes)
{
    const auto toCdn = rule("a/href", "#//www.example.com/#//cdn/#");
    // Puts brackets around the whole address, so the output shows which values were treated as
    // URLs and what they resolved to.
    const auto show = rule("a/href", "#.+#[$0]#");
    // A miss leaves the relative text, not the resolved address. A tag gets one rewrite at most,
    // tried in the order of its attributes and not of the rules: in the first img src wins
    // although the lowsrc rule comes first, and in the second src=z misses, so lowsrc gets its
    // turn. Attr rules see the raw text, entities included, and keep url rules away from that
    // attribute even where they miss. A rewritten base address is the one that later links resolve
    // against.
    expectRewrites({
        {"quotes stay as they were",
         {toCdn},
         R"(<A HREF="/a" id=1><a href = '../b'><a href=c?d#e>)",
         R"(<A HREF="http://cdn/a" id=1><a href = 'http://cdn/b'><a href=http://cdn/dir/c?d#e>)"},
        {"a miss stays relative", {rule("a/href", "/zzz/y/")}, "<a href=x>"},
        {"other tags, attributes and empty values", {show}, R"(<ab href=x><a hreflang=x href="" href>)"},
        {"what is no URL", {show}, R"(<a href="file:///x"><a href=" http://h/"><base href=r/><a href=#top>)"},
        {"an unquoted value that ends in a quote", {rule("a/b", "/x/y/", kAttr)}, "<a b=x\">", "<a b=y\">"},
        {"a tag that ends inside quotes", {rule("a/b", "/$/y/", kAttr)}, "<a b='x>z'>", "<a b='xy>z'>"},
        {"one attribute to a tag",
         {rule("img/lowsrc", "/x/y/", kAttr), rule("img/src", "/x/y/", kAttr)},
         "<img src=x lowsrc=x><img src=z lowsrc=x>",
         "<img src=y lowsrc=x><img src=z lowsrc=y>"},
        {"an attr rule hides url rules",
         {show, rule("a/href", "/&amp;/;/", kAttr)},
         "<a href=x><a href=&amp;>",
         "<a href=x><a href=;>"},
        {"the first base holds",
         {show},
         "<a href=x><BaseFont href=http://b/c/><base href=http://d/><a href=x>",
         "<a href=[http://www.example.com/dir/x]><BaseFont href=http://b/c/><base href=http://d/><a "
         "href=[http://b/c/x]>"},
        {"a rewritten base",
         {show, rule("base/href", "/old/new/")},
         "<base href=http://old/><a href=x>",
         "<base href=http://new/><a href=[http://new/x]>"},
        {"comments and scripts", {toCdn}, "<!-- > <a href=x> --><script src=x><a href=x></script>"},
        {"nothing after a NUL", {toCdn}, "<a href=/>\0<a href=/>"s, "<a href=http://cdn/>\0<a href=/>"s},
    });
}

TEST_F(Ombrizer, TreatsElementsAsWholes)
{
    // Serves as a probe: where href=x survives, the tag was not looked at as a tag of its own.
    const auto link = rule("a/href", "/x/y/", kAttr);
    const auto ignore = [](const std::string& list) { return std::pair("vcx-ombrizer-ignore-section"s, list); };
    const std::string longName(40, 'n');
    // Inside a block the text is rewritten as a whole, tags included, so "a<a href=x>" becomes
    // "b<b href=x>" and the link rule does not touch it; the unclosed last <p> is left alone. In
    // the ignore list a blank belongs to the name, so " q" does not cover <q>. The start tag of an
    // ignored element is itself still rewritten, only its content is skipped. Eighteen n's and the
    // i make 19 names, so b, the twentieth, has no effect.
    expectRewrites({
        {"a block is one text",
         {rule("p", "/a/b/", kBlock + kGlobal), rule("p/id", "/a/c/", kAttr), link},
         "a<P id=a>a<a href=x></p>a<p></p><p>a",
         "a<P id=c>b<b href=x></p>a<p></p><p>a"},
        {"a script can be a block", {rule("script", "/a/b/", kBlock)}, "<script>a</script>", "<script>b</script>"},
        {"a long name",
         {rule(longName, "/a/b/", kBlock)},
         "<" + longName + ">a</" + longName + ">",
         "<" + longName + ">b</" + longName + ">"},
        {"ignored content",
         {link, ignore("pre,a, q")},
         "<PRE><a href=x></pre><pr><q><a href=x><a href=x></a>",
         "<PRE><a href=x></pre><pr><q><a href=y><a href=x></a>"},
        {"a block rule beats the list", {rule("pre", "/a/b/", kBlock), ignore("pre")}, "<pre>a</pre>", "<pre>b</pre>"},
        {"19 names count",
         {link, ignore(repeated("n,", 18) + "i,b")},
         "<i><a href=x></i><b><a href=x></b>",
         "<i><a href=x></i><b><a href=y></b>"},
    });
}

TEST_F(Ombrizer, BrokenMarkupComesBackByteForByte)
{
    // Fragments that open, close or break tags, quotes, blocks and comments when strung together
    // at random. None holds a "z", so the url rule below can look at hrefhref attributes but has
    // nothing to replace.
    const std::string_view words[] = {"<", ">",   "<a ",  "href", "=",   "\"",  "'",
                                      " ", "<p>", "</p>", "<!--", "-->", "\xFF"};
    test::TestHost host;
    // The attribute and block rules rewrite a text to itself.
    host.metadata = {rule("a/href", "/.+/$0/", kAttr), rule("p", "/./$0/", kBlock + kGlobal),
                     rule("a/hrefhref", "/z/y/")};
    // The fixed seed gives the same pages on each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        std::string page;
        for (int word = 0; word < 80; ++word)
            page += words[random() % std::size(words)];
        // Sizes run from 0 to 8, where 0 serves the page in one piece.
        host.segmentSize = random() % 9;
        ASSERT_EQ(host.serve({.body = page, .kind = OMBRIZER_PROCESSOR}).body, page);
    }
}

TEST_F(Ombrizer, ExplainsItself)
{
    test::TestHost host;
    // The first rule does not compile and the second has 101 pieces, one above the limit, so the
    // third has to do the work. Both unusable rules are passed over without failing the page.
    host.metadata = {rule("a/b", "/(/x/", kAttr),
                     rule("a/b", "/v/" + repeated("\\.", 101) + "/", kAttr),
                     rule("a/b", "/v/w/", kAttr),
                     {"vcx-debug-all-requests", "on"}};
    const test::Response response = host.serve({.body = "<a b=v><a b=v>", .kind = OMBRIZER_PROCESSOR});

    // The whole log is compared: although two tags try the bad rule, its error is there once, and
    // the piece limit is absent because it shows up in the debug output instead.
    EXPECT_EQ(response.messages, "[2029]: Bad regular expression '(', missing closing parenthesis\n.\n");
    // Debug lines share the body with the page, which still follows them in full at the end.
    EXPECT_THAT(response.body, testing::EndsWith("<a b=w><a b=w>"));
    for (const char* line :
         {"[2033]: Testing object 'v' against regex '('.\n", "[2032]: Replacing object 'v' with 'w'.\n",
          "[2035]: The maximum limit (100) od substitutions was reached: subst = \\.\\."})
        EXPECT_THAT(response.body, testing::HasSubstr(line));
}

TEST_F(Ombrizer, FailsRatherThanRunOutOfBounds)
{
    // Replaces a text by ten copies of itself and lets the chain go on, so thirty such rules would
    // ask for 10^30 bytes.
    const auto tenfold = pageRule("/.+/" + repeated("$0", 10) + "/", kContinue);
    const test::Settings::value_type debugging = {"vcx-debug-all-requests", "on"};
    // Ten copies of "abc" are 30 bytes, which pass a limit of 31 and fail at 30: the output has to
    // stay below it. The variables add up to 15 * 100 * 8000 bytes, 12 million, though /b/ does
    // not match the page. In the search row each try runs over up to 9000 letters, finds no digit
    // and falls back to "aa", so the time limit must cover the sum of the searches. The cut short
    // page declares two bytes and delivers one.
    const PageCase rows[] = {
        {.name = "exponential growth", .page = "a", .status = 500, .metadata = test::Settings(30, tenfold)},
        {.name = "just below the limit",
         .page = "abc",
         .body = repeated("abc", 10),
         .metadata = {tenfold, {"vcx-max-output-size", "31"}}},
        {.name = "at the limit, even when debugging",
         .page = "abc",
         .status = 500,
         .metadata = {tenfold, {"vcx-max-output-size", "30"}, debugging}},
        {.name = "growth spread over many tags",
         .page = repeated("<a b=c>", 100),
         .status = 500,
         .metadata = {rule("a/b", "/c/cccc/", kAttr), {"vcx-max-output-size", "200"}, debugging}},
        {.name = "large variables",
         .page = "a",
         .status = 500,
         .request = {.headers = {"X: " + std::string(8000, 'x')}},
         .metadata = test::Settings(15, pageRule("/b/" + repeated("$(HTTP_X)", 100) + "/"))},
        {.name = "many searches, each within its budget",
         .page = std::string(400000, 'a'),
         .status = 500,
         .metadata = {pageRule("/a{1,9000}\\d|aa/a/", kGlobal), {"vcx-max-esi-time-limit", "100"}}},
        {.name = "a page that was cut short", .page = "a", .status = 502, .pageHeaders = {"Content-Length: 2"}},
        {.name = "many links are no burden",
         .page = repeated("<a b=é>", 30000),
         .body = repeated("<a b=e>", 30000),
         .metadata = {rule("a/b", "/é/e/", kAttr + kGlobal), {"vcx-max-esi-time-limit", "1000000"}},
         .pageHeaders = kUtf8},
    };
    test::expectPages(rows, {.kind = OMBRIZER_PROCESSOR});
}
