// How pages and fragments reach the small processors, alone and in chains.

#include "processors/processor_test.h"

using test::PageCase;

namespace {

using Chains = ProcessorTest;

const std::string kHealthPage = "<HTML><HEAD><TITLE>Response</TITLE></HEAD><BODY>Corvomon Response</BODY></HTML>\r\n";
// The reference stands inside an attribute, so the link is complete only after ESI has run.
const std::string kTemplate = R"(<a href="/<esi:vars>$(QUERY_STRING{p})</esi:vars>">)";
const auto kToCdn = rule("a/href", "#//www.example.com/#//cdn/#");

test::Settings::value_type chain(const std::string& text)
{
    return {"vcx-full", text};
}

} // namespace

TEST_F(Chains, AKindWithoutAProcessorGetsTheHealthPage)
{
    // The origin's text must not show in any of these, nor does its 404 change the answer. One
    // misspelt step is enough to lose the whole chain, even though "esi" before it is known.
    const PageCase rows[] = {
        {.name = "an unknown name", .page = "origin", .body = kHealthPage, .metadata = {chain("health")}},
        {.name = "a mistyped chain", .page = "origin", .body = kHealthPage, .metadata = {chain("esi->ombriser")}},
        {.name = "NOOP for a page", .page = "origin", .body = kHealthPage, .metadata = {chain("none")}},
        {.name = "whatever the origin said", .body = kHealthPage, .metadata = {chain("health")}, .pageStatus = 404},
    };
    test::expectPages(rows);

    test::TestHost host;
    // A processor named by the URL, with no chain in the metadata, ends the same way.
    host.processorUrl = "http://localhost/corvomon-check";
    EXPECT_EQ(host.serve({}).body, kHealthPage);
}

TEST_F(Chains, APagePassesThroughEachProcessorInTurn)
{
    const auto through = [](const std::string& text, int status, std::optional<std::string> body = {},
                            test::Settings metadata = {}) {
        metadata.insert(metadata.end(), {chain(text), kToCdn});
        return PageCase{.name = text,
                        .page = kTemplate,
                        .status = status,
                        .body = body,
                        .request = {"/?p=x"},
                        .metadata = metadata};
    };
    // The body tells which steps ran. "/x" after "esi->noop->ombrizer" means that ESI did and the
    // rewriting did not: NOOP ends the chain. A step that is not allowed by the metadata gives 500
    // instead of being skipped. Six steps are served and seven are too many.
    const PageCase rows[] = {
        through("esi->ombrizer", 200, R"(<a href="http://cdn/x">)"),
        through("o->e", 200, R"(<a href="http://cdn/x">)"),
        through("esi->noop->ombrizer", 200, R"(<a href="/x">)"),
        through("esi->zps", 200, R"(<a href="/x">)", {{"vcx-allow-zps", "on"}}),
        through("esi->zps", 500),
        through("esi->ombrizer", 500, {}, {{"vcx-allow-ombrizer", "off"}}),
        through("o.o.o.o.o.o", 200),
        through("o.o.o.o.o.o.o", 500),
    };
    test::expectPages(rows, {.metadata = kWithEsi});
}

TEST_F(Chains, FragmentsArePassedOnOrRewritten)
{
    // `rule` returns a name with its value, as metadata needs; a fragment's rules take the value
    // alone.
    const auto ownRule = rule("a/href", "#.+#$0?$(user)#").second;
    const test::Origin origin = {
        {"/raw.noop", {kTemplate}},
        {"/created.noop", {"C", 201}},
        {"/gone.noop", {"gone", 404}},
        {"/parts/links", {.body = "<a href=x>", .kind = OMBRIZER_PROCESSOR, .rules = {ownRule}}},
        {"/parts/plain", {"<a href=<esi:vars>$(user)</esi:vars>>"}},
    };
    const std::string assign = R"(<esi:assign name="user" value="'ann'"/>)";
    const PageCase rows[] = {
        {"NOOP leaves markup alone", R"(<esi:include src="/raw.noop"/>)", 200, kTemplate},
        {"NOOP turns success into 200", R"(<esi:include src="/created.noop"/>)", 200, "C"},
        {"alt replaces a missing NOOP fragment", R"(<esi:include src="/gone.noop" alt="/created.noop"/>)", 200, "C"},
        {"a fragment has its own URL and rules, and the include's variables",
         assign + R"(<a href=x><esi:include src="/parts/links"/>)", 200,
         "<a href=x><a href=http://www.example.com/parts/x?ann>"},
        {.name = "a fragment's chain",
         .page = assign + R"(<esi:include src="/parts/plain" vcx="'esi->ombrizer'"/>)",
         .body = "<a href=http://cdn/parts/ann>",
         .metadata = {kToCdn}},
    };
    test::expectPages(rows, {.origin = origin, .metadata = kWithEsi});
}
