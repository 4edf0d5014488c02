// Which stylesheets and entities a page gets, and how they are put together.

#include "xslt/xslt_pages.h"

namespace test {
namespace {

using StylesheetTree = XsltTest;
using Urls = std::vector<std::string>;

/// Writes its name for the root element, then whatever its own imports write.
std::string layer(const std::string& name, const std::string& top = "")
{
    // What goes into top stands before the template, as xsl:import must come first in a
    // stylesheet. A sheet "S" that finds a "C" among its imports writes "SC".
    return stylesheet(top + R"(<xsl:template match="d">)" + name + "<xsl:apply-imports/></xsl:template>");
}

std::string applying(const std::string& top)
{
    // Has no rule for d itself, so the letter in the output tells which of the other stylesheets
    // won.
    return textSheet("<xsl:apply-templates/>", top);
}

TEST_F(StylesheetTree, Selection)
{
    // The odd spacing and the mixed quotes show that a page without a usable instruction comes
    // back byte for byte, not parsed and written anew.
    const std::string onlyCss = R"(<?xml-stylesheet type="text/css" href="a.css"?> <d  a='1'/>)";
    // In the title case the word "type" also occurs inside a value, where it must not be taken for
    // the attribute. The slash in "?a=b/c" is no part of the path, so the base stays /dir/. A
    // failed stylesheet tells its cause by the status: 404 when it is missing, 502 when the
    // response cannot be read, 500 when it cannot be parsed. A file URL ends the request before
    // anything is fetched. An empty body is a parse error for GET but not for HEAD.
    const PageCase cases[] = {
        {.name = "an instruction", .page = page(), .body = "S", .fetched = Urls{"/s.xsl"}},
        {.name = "no usable instruction", .page = onlyCss, .body = onlyCss, .fetched = Urls{}},
        {"the old target, no type, blanks", "<?xml:stylesheet href = ' s.xsl '?><d/>", 200, "S"},
        {.name = "a query in the href", .page = instruction("s.xsl?v=2") + "<d/>", .fetched = Urls{"/s.xsl?v=2"}},
        {"a line break, a title", "<?xml-stylesheet title='a type b'\ntype='text/xsl'\nhref='s.xsl'?><d/>", 200, "S"},
        {.name = "relative to the page", .page = page(), .body = "DIR", .request = {"/dir/p.xml?a=b/c"}},
        {.name = "metadata wins",
         .page = page(),
         .body = "DIR",
         .metadata = {{"vcx-use-xslt-stylesheet", "dir/s.xsl"}}},
        {.name = "an empty href", .page = instruction("") + "<d/>", .status = 500, .fetched = Urls{}},
        {.name = "a file", .page = instruction("file:///etc/passwd") + "<d/>", .status = 500, .fetched = Urls{}},
        {"a missing stylesheet", instruction("gone.xsl") + "<d/>", 404},
        {"an unreadable response", instruction("junk.xsl") + "<d/>", 502},
        {"a malformed stylesheet", instruction("bad.xsl") + "<d/>", 500},
        {"a malformed page", page("<d>"), 500, {}, {"[3011]: Error parsing XML: input ended before all started tags"}},
        {"an empty page", "", 500, {}, {"[3011]"}},
        {.name = "HEAD has no body to parse", .body = "", .request = {.method = "HEAD"}},
    };
    expectPages(cases,
                xmlPages({{"/s.xsl", {textSheet("S")}},
                          {"/dir/s.xsl", {textSheet("DIR")}},
                          {"/bad.xsl", {"<xsl:stylesheet"}},
                          {"/junk.xsl", {.raw = "junk"}}}));
}

TEST_F(StylesheetTree, ImportsAndIncludes)
{
    const std::string htmlOutput = stylesheet(R"(<xsl:output method="html" media-type="text/x-imported"/>)");
    // Rank decides these bodies. Among imports the later one wins, while among further stylesheets
    // the earlier one does, and both rank below the imports of the first. An include ranks below
    // its includer, unlike in XSLT, where both are equal: so "S" runs and reaches "C" through
    // apply-imports. The importer's text method writes "<" unescaped, though the media type still
    // comes from html.xsl. The prefix n is declared in o.xsl alone and has to be resolved there.
    // For x/outer.xsl, "a.xsl" means /x/a.xsl, which writes "I", not /a.xsl.
    const PageCase cases[] = {
        {.name = "the later import wins",
         .page = page(),
         .body = "B",
         .origin = withSheet(applying(importOf("a.xsl") + importOf("b.xsl")))},
        {.name = "an include wins over the imports, and is fetched after them",
         .page = page(),
         .body = "C",
         .fetched = Urls{"/s.xsl", "/a.xsl", "/b.xsl", "/c.xsl"},
         .origin = withSheet(applying(importOf("a.xsl") + importOf("b.xsl") + includeOf("c.xsl")))},
        {.name = "an include acts as an import",
         .page = page(),
         .body = "SC",
         .origin = withSheet(layer("S", R"(<xsl:output method="text"/>)" + includeOf("c.xsl")))},
        {.name = "relative to the importer",
         .page = page(),
         .body = "OI",
         .origin = withSheet(applying(importOf("x/outer.xsl")),
                             {{"/x/outer.xsl", {layer("O", importOf("a.xsl"))}}, {"/x/a.xsl", {layer("I")}}})},
        {.name = "further stylesheets follow the imports",
         .page = instruction("s.xsl") + instruction("b.xsl") + "<d/>",
         .body = "A",
         .origin = withSheet(applying(importOf("a.xsl")))},
        {.name = "further stylesheets in their order",
         .page = instruction("s.xsl") + instruction("b.xsl") + instruction("c.xsl") + "<d/>",
         .body = "B",
         .origin = withSheet(applying(""))},
        {.name = "the importer's xsl:output wins, and the rest is inherited",
         .page = page(),
         .body = "<",
         .headers = {"Content-Type: text/x-imported"},
         .origin = withSheet(textSheet("&lt;", importOf("html.xsl")), {{"/html.xsl", {htmlOutput}}})},
        {.name = "an imported xsl:output has its own prefixes",
         .page = page(),
         .bodyHas = {"<![CDATA[t]]>"},
         .origin =
             withSheet(stylesheet(importOf("o.xsl") + rootTemplate("<e xmlns='urn:n'>t</e>")),
                       {{"/o.xsl", {stylesheet("<xsl:output cdata-section-elements='n:e'/>", "xmlns:n='urn:n'")}}})},
        {.name = "one stylesheet twice is no loop",
         .page = page(),
         .origin = withSheet(applying(importOf("a.xsl") + importOf("a.xsl")))},
        {.name = "a missing import, whichever arrives first",
         .page = page(),
         .status = 404,
         .origin = withSheet(applying(importOf("a.xsl") + importOf("gone.xsl") + importOf("b.xsl")))},
        {.name = "an unreadable import",
         .page = page(),
         .status = 502,
         .origin = withSheet(applying(importOf("junk.xsl")), {{"/junk.xsl", {.raw = "junk"}}})},
        {.name = "an import out of place",
         .page = page(),
         .status = 500,
         .origin = withSheet(applying("<xsl:output/>" + importOf("a.xsl")))},
        {.name = "an error in an import",
         .page = page(),
         .status = 500,
         .origin = withSheet(applying(importOf("bad.xsl")), {{"/bad.xsl", {textSheet(valueOf("1 +"))}}})},
    };
    PageSetting setting = xmlPages({{"/a.xsl", {layer("A")}}, {"/b.xsl", {layer("B")}}, {"/c.xsl", {layer("C")}}});
    expectPages(cases, setting);
    // The same cases run again with the answers arriving in reverse, since neither rank nor status
    // may depend on which fetch ends first.
    setting.answersInReverse = true;
    expectPages(cases, setting);
}

TEST_F(StylesheetTree, AnImportLoopIsAResourceBound)
{
    // The loop runs s.xsl, a.xsl, s.xsl. It is found before the second fetch of s.xsl, so the list
    // holds each URL once. Importing one stylesheet twice side by side, as tested above, is not a
    // loop.
    const Response response =
        expectPage({.name = "loop", .page = page(), .status = 500, .fetched = Urls{"/s.xsl", "/a.xsl"}},
                   xmlPages(withSheet(applying(importOf("a.xsl")), {{"/a.xsl", {layer("A", includeOf("s.xsl"))}}})));
    EXPECT_TRUE(response.featureBits & kResourceBoundBit);
}

TEST_F(StylesheetTree, EmbeddedStylesheets)
{
    // Declares no namespaces of its own, so the prefixes xsl and n have to come from the element
    // around it.
    const auto embedded = [](const std::string& attribute, const std::string& content) {
        return "<xsl:stylesheet version='1.0' " + attribute + ">" + content + "</xsl:stylesheet>";
    };
    const auto document = [](const std::string& content) {
        return "<d xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:n='urn:n'><n:v>V</n:v>" + content + "</d>";
    };
    const std::string asText = "<xsl:output method='text'/>";
    // In the second case the DTD makes n:key an ID, while the id attribute of x is not declared as
    // one. "#e" must therefore find the stylesheet, although x comes first in the document.
    // Relative URLs of an embedded stylesheet start from the page: /dir/p.xml leads to /dir/s.xsl.
    // For the same reason document('') gives the page, where n:v can be found. In the further
    // case, plain.xsl only sets the text method and the embedded sheet writes the "E".
    const PageCase cases[] = {
        {.name = "by its id attribute, with the namespaces of its ancestors",
         .page = instruction("#e") + document(embedded("id='e'", asText + rootTemplate(valueOf("//n:v")))),
         .body = "V",
         .fetched = Urls{}},
        {"by ID first",
         "<!DOCTYPE d [<!ATTLIST xsl:stylesheet n:key ID #IMPLIED>]>" + instruction("#e")
             + document("<x id='e'/>" + embedded("n:key='e'", asText + rootTemplate("ID"))),
         200, "ID"},
        {.name = "with an import, relative to the page",
         .page = instruction("#e") + document(embedded("id='e'", importOf("s.xsl"))),
         .body = "S",
         .request = {"/dir/p.xml"}},
        {"as a further stylesheet",
         instruction("/plain.xsl") + instruction("#e") + document(embedded("id='e'", rootTemplate("E"))), 200, "E"},
        {"document('') is the page",
         instruction("#e") + document(embedded("id='e'", asText + rootTemplate(valueOf("document('')//n:v")))), 200,
         "V"},
        {"not there", instruction("#e") + "<d/>", 500},
    };
    expectPages(cases, xmlPages({{"/dir/s.xsl", {textSheet("S")}}, {"/plain.xsl", {stylesheet(asText)}}}));
}

TEST_F(StylesheetTree, ExternalEntitiesAreFetchedAsChildren)
{
    // The first case is a chain of bases: the page names dtd/d.dtd, this names more.ent, found as
    // /dtd/more.ent, and from there "../e.txt" is /e.txt. The attribute default and the entity
    // text together give "default,entity". An entity with a file URL is refused without a fetch,
    // while the bare path /etc/passwd is asked of the origin like any other and gets its 404. The
    // malformed subset is e.txt, whose text is no declaration.
    const PageCase cases[] = {
        {.name = "the subset, its parameter entity and a general entity, each against its own base",
         .page = "<!DOCTYPE d SYSTEM 'dtd/d.dtd'>" + page("<d>&e;</d>"),
         .body = "default,entity",
         .fetched = Urls{"/dtd/d.dtd", "/dtd/more.ent", "/e.txt", "/s.xsl"}},
        {.name = "in a stylesheet",
         .page = page(),
         .body = "entity",
         .origin = withSheet("<!DOCTYPE xsl:stylesheet SYSTEM 'dtd/d.dtd'>" + textSheet("&e;"))},
        {"a missing subset", "<!DOCTYPE d SYSTEM 'gone.dtd'>" + page(), 404},
        {"a malformed subset", "<!DOCTYPE d SYSTEM 'e.txt'>" + page(), 500, {}, {"[3011]"}},
        {.name = "a file as the subset",
         .page = "<!DOCTYPE d SYSTEM 'file:///etc/passwd'>" + page(),
         .status = 500,
         .fetched = Urls{}},
        {.name = "a file as an entity",
         .page = "<!DOCTYPE d [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>" + page("<d>&e;</d>"),
         .status = 500,
         .fetched = Urls{}},
        {.name = "a path is the origin's",
         .page = "<!DOCTYPE d [<!ENTITY e SYSTEM '/etc/passwd'>]>" + page("<d>&e;</d>"),
         .status = 404,
         .fetched = Urls{"/etc/passwd"}},
        {.name = "no schema is loaded",
         .page = page("<d xmlns:i='http://www.w3.org/2001/XMLSchema-instance' i:noNamespaceSchemaLocation='d.xsd'/>"),
         .fetched = Urls{"/s.xsl"}},
    };
    PageSetting setting =
        xmlPages(printing("concat(d/@a, ',', d)",
                          {{"/dtd/d.dtd", {"<!ATTLIST d a CDATA 'default'><!ENTITY % more SYSTEM 'more.ent'>%more;"}},
                           {"/dtd/more.ent", {"<!ENTITY e SYSTEM '../e.txt'>"}},
                           {"/e.txt", {"entity"}}}));
    // Such short segments split nearly all names and declarations, so the parser has to go on
    // across their borders.
    setting.segmentSize = 7;
    expectPages(cases, setting);
}

} // namespace
} // namespace test
