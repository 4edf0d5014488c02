#include "req_manager/factory/processor_chain.h"
#include "req_manager/requests/script_processor.h"

#include <gmock/gmock.h>

namespace {

using test::PageCase;
using ProcessorChoice = ScriptedTest;

TEST(ProcessorUrls, NameAKind)
{
    const std::pair<std::string_view, processorType> rows[] = {
        {"http://h/tsip/", ESI_PROCESSOR}, {"/page.html?x/vqs", ESI_PROCESSOR},
        {"/a.xsl.txt", XSLT_PROCESSOR},    {"/zpsp", ZPS_PROCESSOR},
        {"/sla", CM_JAVA_PROCESSOR},       {"/corvomon-dotnet-check", CM_DOTNET_PROCESSOR},
        {"/TSIP", CORVOMON_PROCESSOR},     {"/tsip//", CORVOMON_PROCESSOR},
        {"", CORVOMON_PROCESSOR},
    };
    for (const auto& [url, type] : rows)
        EXPECT_EQ(getProcTypeFromURI(url), type) << url;
}

TEST(ProcessorChains, AreReadByPrefix)
{
    const std::pair<std::string_view, std::vector<processorType>> rows[] = {
        {"", {}},
        {"ESI->xslt->", {ESI_PROCESSOR, XSLT_PROCESSOR}},
        {"x.n..om", {XSLT_PROCESSOR, NOOP_PROCESSOR, ESI_PROCESSOR, OMBRIZER_PROCESSOR}},
        {"esi->java", {ESI_PROCESSOR, JAVA_PROCESSOR}},
        {"esix", {INVALID_PROCESSOR}},
        {"esi->xslt.esi->vqs", {INVALID_PROCESSOR, ESI_PROCESSOR}},
    };
    for (const auto& [text, types] : rows) {
        ProcessorChain chain;
        const bool known = getProcessorList(text, chain, IVcxFilter::GetEsiIncludeVcxFilter());
        EXPECT_EQ(chain.types(), types) << text;
        EXPECT_EQ(known, chain.front() != INVALID_PROCESSOR) << text;
    }
}

TEST(ProcessorChains, StopAtARefusedName)
{
    struct NoJava final : IVcxFilter {
        bool MatchString(std::string_view name) const override { return name == "java"; }
        bool IsEnabled() const override { return true; }
    } filter;
    ProcessorChain chain;
    EXPECT_FALSE(getProcessorList("esi->java->xslt", chain, &filter));
    EXPECT_THAT(chain.types(), testing::ElementsAre(INVALID_PROCESSOR, ESI_PROCESSOR));
}

test::Settings chain(const std::string& text, test::Settings more = {})
{
    more.emplace_back("vcx-full", text);
    return more;
}

const PageCase kPages[] = {
    {.name = "metadata selects the engine",
     .page = "p",
     .body = "esi2(p)",
     .metadata = {{"vcx-disable-new-esi-proc", "off"}}},
    {.name = "a kind that is off", .page = "p", .status = 0, .metadata = chain("vqs")},
    {.name = "and on", .page = "p", .body = "vqs(p)", .metadata = chain("vqs", {{"vcx-allow-vqs", "on"}})},
    {.name = "an unknown name is a health check", .page = "p", .body = "healthy", .metadata = chain("esi->typo")},
    {.name = "whatever the origin's status",
     .page = "p",
     .body = "healthy",
     .metadata = chain("none"),
     .pageStatus = 404},
    {.name = "a chain",
     .page = "{set v V}{later var v}",
     .body = "xslt(ombrizer(V))",
     .metadata = chain("esi->ombrizer->xslt")},
    {.name = "is the page's alone",
     .page = "{get /f}",
     .body = "xslt(F)",
     .origin = {{"/f", {"F"}}},
     .metadata = chain("esi->xslt")},
    {.name = "ends at a failure", .page = "{own 404}", .status = 404, .body = "", .metadata = chain("esi->xslt")},
    {.name = "ends without output", .page = "{drop}", .status = 500, .metadata = chain("esi->xslt")},
    {.name = "ends at a kind that cannot follow", .page = "p", .body = "p", .metadata = chain("esi->noop->xslt")},
    {.name = "five changes", .page = "p", .body = "xslt(p)", .metadata = chain("e.e.e.e.e.x")},
    {.name = "but not six", .page = "p", .status = 500, .metadata = chain("e.e.e.e.e.e.x")},
    {.name = "a next kind that is off",
     .page = "p",
     .status = 500,
     .messages = {"[2043]: Line -1. You are trying to run a request using a processor type of type 'ZPS_PROCESSOR'."},
     .metadata = chain("esi->zps")},
};

TEST_F(ProcessorChoice, ForAPage)
{
    test::expectPages(kPages);
}

const test::Origin kOrigin = {
    {"/f", {"F"}},
    {"/marked", {"{name}", 200, {"Edge-Control: vcx=noop"}}},
    {"/chained", {"C", 200, {"Edge-Control: vcx=ombrizer->xslt"}}},
    {"/typo", {"T", 200, {"Edge-Control: vcx=esi->typo"}}},
};

const PageCase kFragments[] = {
    {"the include's choice comes first", "{get /chained esi}{get /f xslt.ombrizer}", 200, "Combrizer(xslt(F))"},
    {.name = "then an XSLT parent's kind",
     .page = "{get /chained}",
     .body = "xslt(xslt(C))",
     .metadata = chain("xslt")},
    {"then the fragment's chain, which no sibling gets", "{get /f}{get /chained}{get /f}", 200, "Fxslt(ombrizer(C))F"},
    {"then the host's kind", "{get /marked}", 200, "{name}"},
    {.name = "then the parent's", .page = "{get /f}", .body = "ombrizer(ombrizer(F))", .metadata = chain("ombrizer")},
    {.name = "or none, from any host",
     .page = "{get other.org/n}",
     .body = "{name}",
     .origin = {{"/n", {"{name}"}}},
     .metadata = {{"vcx-inherit-processor-type", "off"}}},
    {"the host's NOOP may come from any host", "{get other.org/marked}", 200, "{name}"},
    {"the include's only from the same site", "{get img.example.com/f none}", 200, "F"},
    {"on any port", "{get img.example.com:81/f none}", 200, "F"},
    {.name = "unless the page's host has one",
     .page = "{get img.example.com/f none}",
     .status = 500,
     .request = {.headers = {"Host: www.example.com:81"}}},
    {"not from another", "{get other.org/f none}", 500, {}, {"[2017]: Line 0. You are attempting to include a file"}},
    {.name = "unless metadata says so",
     .page = "{get other.org/f none}",
     .body = "F",
     .metadata = {{"vcx-strict-noop-domain-checking", "off"}}},
    {"an unknown kind", "{get /typo}", 500, {}, {"[2039]"}},
    {"a kind that is never allowed", "{get /f java}", 500, {}, {"[2043]: Line 0.", "'JAVA_PROCESSOR'"}},
    {.name = "another kind below XSLT",
     .page = "{get /f typo}",
     .status = 500,
     .messages = {"[2013]: Line 0. A processor of type \n'XSLT_PROCESSOR' may", "of type 'UNKNOWN_PROCESSOR'."},
     .metadata = chain("xslt")},
    {.name = "a kind without a class",
     .page = "{get /k}",
     .status = 500,
     .origin = {{"/k", {.kind = CORVOMON_PROCESSOR}}}},
    {"a refused step of a fragment's chain is the parent's message", "{get /f esi.vqs}", 500, {}, {"[2043]: Line -1."}},
};

TEST_F(ProcessorChoice, ForAFragment)
{
    test::expectPages(kFragments, {.origin = kOrigin});
    test::expectPages(kFragments, {.origin = kOrigin, .answersInReverse = true, .againFromCache = true});
}

TEST_F(ProcessorChoice, IsRecordedInTheFeatures)
{
    host.origin = kOrigin;
    host.metadata = chain("esi->xslt", {{"vcx-mask-esi-query-column", "15"}});
    const test::Response response = host.serve({"{get /marked}"});
    EXPECT_THAT(response.features, testing::StartsWith("-;1202532;0;0;0|1202532;0;0;"));
    EXPECT_EQ(response.featureBits, 0x1202530U);

    host.metadata = {{"vcx-max-esi-time-limit", "0"}};
    EXPECT_EQ(host.serve({"{status 500}"}).featureBits, 0x23411U);
}

} // namespace
