// A debugged page answers 200, and shows a block for each of its documents.

#include "xslt/xslt_pages.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using Debugging = XsltTest;

TEST_F(Debugging, TheBlocksComeBeforeTheResult)
{
    const Origin origin =
        withSheet(textSheet("<xsl:message>no<!---->te</xsl:message><xsl:apply-templates/>", importOf("i.xsl")),
                  {{"/i.xsl", {stylesheet("")}}, {"/d.dtd", {"<!ENTITY e 'RESULT'>"}}});
    const Response response =
        expectPage({"page", "<!DOCTYPE d SYSTEM 'd.dtd'>" + page("<d>&e;</d>")}, xmlPages(origin, kDebugging));

    std::size_t at = 0;
    for (const char* part :
         {"//1    <!DOCTYPE d", "REQUEST_PATH: /page.html", "[4000]", "url=\"www.example.com/d.dtd\"",
          "url=\"www.example.com/s.xsl\"", "[4001]", "url=\"www.example.com/i.xsl\"", "[4002]", "note", "BEGIN [",
          "END [", "[4003]", "[4004]"}) {
        at = response.body.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << " is missing or out of order in\n" << response.body;
    }
    EXPECT_THAT(response.body, testing::EndsWith("</SPAN>\n\nRESULT"));
}

TEST_F(Debugging, FailuresShowTheirMessages)
{
    const PageCase cases[] = {
        {.name = "a malformed page", .page = "<d>\n</e>", .bodyHas = {"Error: [3011]", "/page.html, line 2"}},
        {.name = "malformed after its subset",
         .page = "<!DOCTYPE d SYSTEM 'd.dtd'><d>",
         .bodyHas = {"Error: [3011]"},
         .origin = {{"/d.dtd", {""}}}},
        {.name = "a missing import",
         .page = page(),
         .bodyHas = {"url=\"www.example.com/gone.xsl\"", "Error: [3005]: Failed to fetch the document. \n"},
         .origin = withSheet(stylesheet(importOf("gone.xsl")))},
        {.name = "a missing document() lets the run go on",
         .page = page(),
         .bodyHas = {"Error: [3005]", "Couldn't retrieve the requested doc: http://www.example.com/gone.xml",
                     "</SPAN>\n\n0"},
         .origin = printing("count(document('gone.xml'))")},
        {.name = "a syntax error", .page = page(), .bodyHas = {"/s.xsl, line 1", "![4003]"}, .origin = printing("1 +")},
        {.name = "a syntax error in an embedded stylesheet",
         .page = instruction("#e") + stylesheet(rootTemplate(valueOf("nothing()")), "id='e'"),
         .bodyHas = {"url=\"#e\"", "The function 'nothing' was not found"}},
        {.name = "no embedded stylesheet",
         .page = instruction("#e") + "<d/>",
         .bodyHas = {"url=\"#e\"", "Error: [3002]"}},
        {.name = "a missing template",
         .page = page(),
         .bodyHas = {"Warning: [3013]: Error during XSLT postConstruction: "},
         .origin = withSheet(textSheet("<xsl:call-template name='gone'/>"))},
        {.name = "a failed run",
         .page = page(),
         .bodyHas = {"Error: [3012]", "[4004]"},
         .origin = printing("o:http()")},
        {.name = "document() is disabled",
         .page = page(),
         .bodyHas = {"Error: [3006]"},
         .origin = printing("document('')"),
         .metadata = {{"vcx-disable-xslt-document-fn", "on"}}},
        {.name = "too many includes",
         .page = "<d/>",
         .bodyHas = {"[3004]", "Error: [3007]"},
         .origin = withSheet(stylesheet(importOf("i.xsl"))),
         .metadata = {{"vcx-xslt-include-limit", "1"}, {"vcx-use-xslt-stylesheet", "/s.xsl"}}},
        {.name = "nested too deeply",
         .page = page(),
         .bodyHas = {"Error: [3009]"},
         .origin = withSheet(stylesheet(importOf("i.xsl")), {{"/i.xsl", {stylesheet(importOf("j.xsl"))}}}),
         .metadata = {{"vcx-xslt-recursion-limit", "1"}}},
        {.name = "too large to show",
         .page = "<secret/>",
         .bodyHas = {"[2016]", "!<secret/>"},
         .metadata = {{"vcx-esi-total-debug-file-size-limit", "5"}}},
    };
    expectPages(cases, xmlPages({}, kDebugging));
}

} // namespace
} // namespace test
