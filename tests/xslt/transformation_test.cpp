// What a transformation writes, with the parts of the engine that we replace or wrap.

#include "xslt/xslt_pages.h"

#include <cstdlib>

namespace test {
namespace {

using Transformation = XsltTest;
using Urls = std::vector<std::string>;

// The expression ends up in a double-quoted attribute of the stylesheet: single quotes can be used
// as they are, but a double quote has to be written as &quot;.
struct ValueCase {
    std::string expression;
    std::string value;
};

// Serves one page per row, each with a stylesheet that prints just that expression, so a failure
// names its expression and cannot affect the rows after it.
void expectValues(std::initializer_list<ValueCase> cases, const PageSetting& setting,
                  const std::string& document = "<d/>", const Request& request = {})
{
    for (const ValueCase& row : cases) {
        expectPage({.name = row.expression,
                    .page = page(document),
                    .body = row.value,
                    .origin = printing(row.expression),
                    .request = request},
                   setting);
    }
}

// Writes the words one after the other in sorted order, without separators.
std::string sorted(const std::string& attributes)
{
    return textSheet("<xsl:for-each select='//w'><xsl:sort " + attributes + "/>" + valueOf(".") + "</xsl:for-each>");
}

TEST_F(Transformation, TheSourceTreeIsComplete)
{
    // The CDATA section joins the text before it, so the text nodes are "a&b<c>", " d" and "e",
    // which makes 3. The comment and the processing instruction separate them and add nothing to
    // string(d). id() and unparsed-entity-uri() have results only if the declarations of the DTD
    // reach the tree.
    expectValues({{"string(d)", "a&b<c> de"},
                  {"count(d/text())", "3"},
                  {"concat(d/comment(), d/processing-instruction('p'))", "CP"},
                  {"name(id('k'))", "e"},
                  {"unparsed-entity-uri('logo')", "http://h/logo.gif"}},
                 xmlPages(),
                 "<!DOCTYPE d [<!ATTLIST e i ID #IMPLIED><!NOTATION gif SYSTEM 'gif'>"
                 "<!ENTITY logo SYSTEM 'http://h/logo.gif' NDATA gif>]>"
                 "<d>a&amp;b<![CDATA[<c>]]><!--C--> d<?p P?>e<e i='k'/></d>");
}

TEST_F(Transformation, OrdinaryStylesheets)
{
    // The groups alternate, Z and A in 1, ä and a in 2, so that document order, sorted order and
    // key order can be told apart.
    const std::string words = page("<d> <w g='1'>Z</w> <w g='2'>ä</w> <w g='1'>A</w> <w g='2'>a</w> </d>");
    // By default lower case comes before upper case and ä stands with the a's; Swedish puts ä
    // after z. The key finds the words of group 2, which are the second and fourth w among their
    // siblings, hence "ii.iv.". Stripping d removes the blanks between the words but keeps their
    // order. The literal result element is itself the stylesheet: its xsl namespace is not
    // written, and {//w} takes the first word. A terminating message gives a 500 even though an
    // "x" was written before it.
    const PageCase cases[] = {
        {.name = "sorts as US English", .page = words, .body = "aAäZ", .origin = withSheet(sorted(""))},
        {.name = "case order", .page = words, .body = "AaäZ", .origin = withSheet(sorted("case-order='upper-first'"))},
        {.name = "language", .page = words, .body = "aAZä", .origin = withSheet(sorted("lang='sv'"))},
        {.name = "keys and numbering",
         .page = words,
         .body = "ii.iv.",
         .origin = withSheet(textSheet("<xsl:for-each select='key(\"k\", 2)'><xsl:number format='i.'/></xsl:for-each>",
                                       "<xsl:key name='k' match='w' use='@g'/>"))},
        {.name = "number patterns",
         .page = words,
         .body = "1,234.50",
         .origin = printing("format-number(1234.5, '#,##0.00')")},
        {.name = "stripped space",
         .page = words,
         .body = "ZäAa",
         .origin = withSheet(textSheet(valueOf("d"), "<xsl:strip-space elements='d'/>"))},
        {.name = "the top nodes of a fragment are siblings",
         .page = words,
         .body = "b",
         .origin = withSheet(textSheet(valueOf("name(xalan:nodeset($v)/a/following-sibling::*)"),
                                       "<xsl:variable name='v'><a/><b/></xsl:variable>"))},
        {.name = "a literal result element",
         .page = words,
         .body = R"(<?xml version="1.0" encoding="UTF-8"?><p xmlns="urn:p" w="Z"/>)",
         .origin = withSheet(
             "<p xmlns='urn:p' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xsl:version='1.0' w='{//w}'/>")},
        {.name = "a message is not output",
         .page = words,
         .body = "",
         .origin = withSheet(textSheet("<xsl:message>m</xsl:message>"))},
        {.name = "a terminating message",
         .page = words,
         .status = 500,
         .messages = {"[3012]: Error during XSLT transformation: stop.\n"},
         .origin = withSheet(textSheet("x<xsl:message terminate='yes'>stop</xsl:message>"))},
    };
    expectPages(cases, xmlPages());
}

TEST_F(Transformation, EncodingsAndMediaType)
{
    // There is no template in it, so the built-in rules copy the text of the page.
    const auto copyingText = [](const std::string& output) {
        return withSheet(stylesheet("<xsl:output method='text' " + output + "/>"));
    };
    // The emoji after these 4095 letters takes two UTF-16 units, numbers 4096 and 4097, so a block
    // of 4096 units ends between them.
    const std::string upToBlockEnd(4095, 'a');
    // The bytes 93 FA are one Shift_JIS character. The header's charset has it converted before
    // parsing, so the declaration in the page must no longer count; the length of 1 proves that,
    // and the output returns to the same bytes. Without a charset in the header, the declaration
    // decides and E9 is read as é. If xsl:output names an encoding, its bytes go out as they are,
    // even when the header says UTF-8. substring() counts UTF-16 units, so the first one of the
    // emoji is half a pair and is written as U+FFFD.
    const PageCase cases[] = {
        {.name = "the media type replaces the Content-Type",
         .page = page(),
         .headers = {"Content-Type: text/plain", "!Content-Type: text/xml"},
         .origin = copyingText("media-type='text/plain'"),
         .pageHeaders = {"Content-Type: text/xml"}},
        {.name = "without one it stays",
         .page = page(),
         .headers = {"Content-Type: text/xml"},
         .origin = copyingText(""),
         .pageHeaders = {"Content-Type: text/xml"}},
        {.name = "the declaration tells the encoding",
         .page = "<?xml version='1.0' encoding='ISO-8859-1'?>" + page("<d>\xe9</d>"),
         .body = "é",
         .origin = copyingText("")},
        {.name = "a converted page is not decoded twice, and is converted back",
         .page = "<?xml version='1.0' encoding='Shift_JIS'?>" + page("<d>\x93\xfa</d>"),
         .body = "1\x93\xfa",
         .origin = printing("concat(string-length(d), d)"),
         .pageHeaders = {"Content-Type: text/xml; charset=Shift_JIS"}},
        {.name = "output in the stylesheet's own encoding is not converted",
         .page = "\xef\xbb\xbf" + page("<d>é</d>"),
         .body = "\xe9",
         .origin = copyingText("encoding='ISO-8859-1'"),
         .pageHeaders = {"Content-Type: text/xml; charset=UTF-8"}},
        {.name = "a surrogate pair across the end of a block",
         .page = page("<d>" + upToBlockEnd + "😀</d>"),
         .body = upToBlockEnd + "😀",
         .origin = copyingText("")},
        {.name = "half a pair",
         .page = page("<d>😀</d>"),
         .body = "\uFFFD.",
         .origin = printing("concat(substring(d, 1, 1), '.')")},
    };
    expectPages(cases, xmlPages());
}

TEST_F(Transformation, HugeNumbersArePrinted)
{
    // The number is 2 * 10^120, so its negative takes a minus and 121 digits, 122 characters in
    // all. Multiplying by 0 and adding 0.25 shows that it was read as a finite number.
    expectValues({{"string-length(d * -1)", "122"}, {"d * 0 + 0.25", "0.25"}}, xmlPages(),
                 "<d>2" + std::string(120, '0') + "</d>");
    // Here the number is not turned into a string by another function first. A double cannot hold
    // 2 * 10^120 exactly, and the digits of the value next to it begin with 1999.
    expectPage({.name = "straight into the output",
                .page = page("<d>2" + std::string(120, '0') + "</d>"),
                .bodyHas = {"19999999999999999"},
                .origin = printing("number(d)")},
               xmlPages());
}

TEST_F(Transformation, SearchFunctions)
{
    // Finding "ab" in "aab" needs a restart after a partial match. An empty search string is found
    // at the very start: nothing comes before it, and everything after it. Only the first "="
    // counts, so "a" comes before it. In translate(), the first "a" of the list maps to X and the
    // second is ignored but still uses up the Y, so "b" has no partner and is dropped: "abcab"
    // becomes "XcX".
    const std::pair<const char*, const char*> cases[] = {
        {"concat(contains('aab', 'ab'), contains('', ''), contains('a', 'ab'))", "truetruefalse"},
        {"concat(substring-before('a==b=', '='), '|', substring-before('a', 'b'), substring-before('a', ''))", "a|"},
        {"concat(substring-after('a==b=', '=='), '|', substring-after('a', 'b'), substring-after('c', ''))", "b=|c"},
        {"translate('abcab', 'aab', 'XY')", "XcX"},
    };
    for (const auto& [expression, result] : cases)
        expectPage({.name = expression, .page = page(), .body = result}, xmlPages(printing(expression)));
}

TEST_F(Transformation, WhatWouldCrashTheLibrary)
{
    // Three equal elements, so that a fault in handling repeated copies has more than one chance
    // to show.
    const std::string document = page("<d xmlns:n='urn:n'><e/><e/><e/></d>");
    const std::string attributeSet =
        "<xsl:attribute-set name='s'><xsl:attribute name='a'>1</xsl:attribute></xsl:attribute-set>";
    // The second case has to follow the first: it shows that a worker which has met one such error
    // can report another. In a comment only text can be written, so the three copied elements
    // leave "ttt". An xsl:element with an illegal name ends the run if it has attribute sets
    // itself; without them it is left out and its content stays, which puts the text and q
    // directly into p. The root node takes no attributes, so copying it with a set, even one named
    // twice, writes just the content. The call inside the unknown o:x is not carried out, and so
    // no "N" appears.
    const PageCase cases[] = {
        {.name = "numbering the root from somewhere",
         .page = document,
         .status = 500,
         .messages = {"[3012]: Error during XSLT transformation: The XSLT library cannot process this stylesheet.\n"},
         .origin = withSheet(textSheet("<xsl:number level='any' from='*'/>"))},
        {.name = "and again on the same worker",
         .page = document,
         .status = 500,
         .origin = printing("d/namespace::o:*")},
        {.name = "copying elements into a comment",
         .page = document,
         .bodyHas = {"<p><!--ttt--></p>"},
         .origin = withSheet(stylesheet(rootTemplate(
             "<p><xsl:comment><xsl:for-each select='//e'><xsl:copy>t</xsl:copy></xsl:for-each></xsl:comment></p>")))},
        {.name = "an illegal element name with attribute sets",
         .page = document,
         .status = 500,
         .messages = {"its name is illegal"},
         .origin = withSheet(textSheet("<xsl:element name='{1}' use-attribute-sets='s'/>", attributeSet))},
        {.name = "and around an element that has them",
         .page = document,
         .bodyHas = {R"(<p a="1">t<q a="1"/></p>)"},
         .origin = withSheet(stylesheet(attributeSet
                                        + rootTemplate("<p xsl:use-attribute-sets='s'><xsl:element name='{1}'>"
                                                       "t<q xsl:use-attribute-sets='s'/></xsl:element></p>")))},
        {.name = "copying the root with attribute sets",
         .page = document,
         .body = "ab",
         .origin = withSheet(
             textSheet("<xsl:copy use-attribute-sets='s s'>a<xsl:text>b</xsl:text></xsl:copy>", attributeSet))},
        {.name = "a lone call in an unknown element",
         .page = page(),
         .bodyHas = {"<p>t</p>"},
         .origin = withSheet(stylesheet("<xsl:template name='n'>N</xsl:template>"
                                            + rootTemplate("<p><o:x><xsl:call-template name='n'/></o:x>t</p>"),
                                        "extension-element-prefixes='o'"))},
        {.name = "a parameter without a call",
         .page = document,
         .status = 500,
         .messages = {"xsl:with-param is not allowed"},
         .origin = withSheet(textSheet("<p><xsl:with-param name='a'/></p>"))},
        {.name = "an illegal attribute of xsl:text",
         .page = document,
         .status = 500,
         .origin = withSheet(textSheet("<xsl:text select='.'/>"))},
    };
    expectPages(cases, xmlPages());
}

TEST_F(Transformation, FunctionsReadTheRequest)
{
    // The variable must really exist: only then does an empty system-property() show that the
    // environment stays hidden and not merely that nothing was set.
    setenv("FRAG_TEST_SECRET", "secret", 1);
    // Without an argument the query string comes back as sent, escapes included; by name a value
    // is decoded, so %C3%A9 has a length of 1. An unknown name gives an empty string and no error.
    // REQUEST_PATH leaves out the query. The functions can also be called from inside evaluate(),
    // and xsl:version can be used as a number, as 1 + 1 = 2 shows.
    expectValues({{"o:query-string('id')", "5"},
                  {"o:query-string()", "id=5&w=%C3%A9"},
                  {"concat(string-length(o:query-string('w')), o:query-string('w'))", "1é"},
                  {"concat('[', o:query-string('none'), o:query-string(''), o:http('NONE'), ']')", "[]"},
                  {"o:cookie('c')", "2"},
                  {"o:geo('country_code')", "SE"},
                  {"o:user-agent()", "Agent/1.0"},
                  {"o:http('REQUEST_PATH')", "/p.xml"},
                  {"xalan:evaluate(&quot;o:cookie('b')&quot;)", "1"},
                  {"system-property('xsl:version') + 1", "2"},
                  {"concat(system-property('xsl:vendor'), ' ', system-property('xsl:vendor-url'))",
                   "Ombrix http://ombrix.example/"},
                  {"concat(system-property('FRAG_TEST_SECRET'), system-property('o:FRAG_TEST_SECRET'))", ""}},
                 xmlPages(), "<d/>",
                 {.target = "/p.xml?id=5&w=%C3%A9",
                  .headers = {"Cookie: b=1; c=2", "User-Agent: Agent/1.0"},
                  .geo = "country_code=SE,city=LUND"});
}

TEST_F(Transformation, FunctionsForEscapesAndDates)
{
    // Escapes are made from UTF-16 units and not from UTF-8 bytes: é (U+00E9) becomes %E9 and €
    // (U+20AC) becomes %20%AC. A bare year gives the last day of the year before. 256 times %Y
    // would need 1024 characters and yields an empty string, as does a pattern with the unknown
    // letter i. A date that cannot be read counts as the start of 1970. Turning the digits 1 to 9
    // into 0 leaves the shape of the current time to compare, and the hours stand at characters 12
    // and 13.
    expectValues({{"q:encode-uri(&quot;a b/c-_.!~*'()&#9;é€&quot;)", "a%20b%2Fc-_.!~*'()%09%E9%20%AC"},
                  {"q:strftime('%Y/%m/%d %H.%M.%S %a', '2005-03-01T12:30:45Z')", "2005/03/01 12.30.45 Tue"},
                  {"q:strftime('%Y/%m/%d', '2005')", "2004/12/31"},
                  {"q:strftime('" + repeated("%Y", 256) + "', '2005')", ""},
                  {"q:format-date('EEEE', '2005-03-01T00:00:00', 'fr')", "mardi"},
                  {"q:format-date('EEEE HH', '2005-03-01T23:00:00')", "Tuesday 23"},
                  {"q:format-date('yyyy-MM-dd', 'soon')", "1970-01-01"},
                  {"q:format-date('yyyy i', '2005-03-01T00:00:00')", ""},
                  {"translate(q:current-time(), '123456789', '000000000')", "0000-00-00T00:00:00"},
                  {"substring(q:current-time('Asia/Tokyo'), 12, 2) = substring(q:current-time(), 12, 2)", "false"}},
                 xmlPages());
}

TEST_F(Transformation, AWrongNumberOfArgumentsEndsIt)
{
    const std::pair<std::string, std::string> calls[] = {
        {"o:cookie('a', 'b')", "cookie() takes one/no argument!"},
        {"o:http()", "http() takes one argument!"},
        {"q:strftime('a', 'b', 'c')", "The QuorbExtension function strftime() accepts two or three arguments"},
    };
    // Unlike an unknown name, which gives an empty string, a call with the wrong number of
    // arguments ends the whole page with a 500.
    for (const auto& [call, error] : calls) {
        expectPage({call, page(), 500, {}, {"[3012]: Error during XSLT transformation: " + error}},
                   xmlPages(printing(call)));
    }
}

TEST_F(Transformation, DocumentFunction)
{
    const Settings disabled = {{"vcx-disable-xslt-document-fn", "on"}};
    // Nothing but this call is in the stylesheet, so the cases that use it fail because of the
    // ban.
    const std::string loading = textSheet(valueOf("document('a.xml')"));
    // URLs are resolved before they are compared, so x/../a.xml is a.xml and one fetch serves
    // both. A node as argument is resolved against its own document: "b.xml" in /x/link.xml means
    // /x/b.xml. In the request line the decoded blank and line break are escaped again, so the
    // client's text cannot start a header. A malformed document is an empty set, while a missing
    // one sets the status of the page. For the ban, "1-document(" is a call, but "my-document" is
    // a name and "document(" within quotes is text.
    const PageCase cases[] = {
        {.name = "each document once",
         .page = page(),
         .body = "AA",
         .fetched = Urls{"/s.xsl", "/a.xml"},
         .origin = printing("concat(document('a.xml'), document('x/../a.xml'))")},
        {.name = "relative to a node's document",
         .page = page(),
         .body = "B",
         .origin = printing("document(document('x/link.xml'))")},
        {.name = "the stylesheet, and the page without a fetch",
         .page = page(),
         .body = "xsl:stylesheet1",
         .fetched = Urls{"/s.xsl", "/s.xsl"},
         .origin = printing("concat(name(document('')/*), count(document('page.html') | .))")},
        {.name = "a backslash", .page = page(), .body = "A", .origin = printing(R"(document('x\..\a.xml'))")},
        {.name = "with a DTD", .page = page(), .body = "E", .origin = printing("document('typed.xml')")},
        {.name = "in an attribute template of an import",
         .page = page(),
         .bodyHas = {R"(<p a="A"/>)"},
         .origin = withSheet(stylesheet(importOf("i.xsl")),
                             {{"/i.xsl", {stylesheet(rootTemplate("<p a=\"{document ('a.xml')}\"/>"))}}})},
        {.name = "a malformed one is empty",
         .page = page(),
         .body = "0",
         .origin = printing("count(document('bad.xml'))")},
        {.name = "a missing one gives the page its status",
         .page = page(),
         .status = 404,
         .origin = printing("concat(document('gone.xml'), document('a.xml'))")},
        {.name = "a file",
         .page = page(),
         .status = 500,
         .fetched = Urls{"/s.xsl"},
         .origin = printing("document('file:///etc/passwd')")},
        {.name = "a line break from the client stays in the target",
         .page = page(),
         .fetchHas = {"GET /a.xml?%20HTTP/1.0%0d%0aEvil:%201 HTTP/1.0\r\n"},
         .origin = printing("document(concat('a.xml?', o:query-string('u')))"),
         .request = {"/p.xml?u=+HTTP/1.0%0D%0AEvil:+1"}},
        {.name = "only through evaluate() it fetches nothing",
         .page = page(),
         .body = "",
         .fetched = Urls{"/s.xsl"},
         .origin = printing("xalan:evaluate(&quot;document('a.xml')&quot;)")},
        {.name = "disabled", .page = page(), .status = 500, .origin = withSheet(loading), .metadata = disabled},
        {.name = "disabled, after a minus",
         .page = page(),
         .status = 500,
         .origin = printing("1-document('a.xml')"),
         .metadata = disabled},
        {.name = "disabled, behind a DOCTYPE",
         .page = page(),
         .status = 500,
         .origin = withSheet("<!DOCTYPE xsl:stylesheet SYSTEM 'e.dtd'>" + loading),
         .metadata = disabled},
        {.name = "disabled, embedded",
         .page = instruction("#e") + "<d>" + stylesheet(rootTemplate(valueOf("document('a.xml')")), "id='e'") + "</d>",
         .status = 500,
         .metadata = disabled},
        {.name = "disabled, and only words",
         .page = page(),
         .body = "document(",
         .origin = printing("concat('document(', document, my-document)"),
         .metadata = disabled},
    };
    // There is no page.html here, so the case that loads it works only if the page itself is used
    // instead of a fetch.
    expectPages(cases,
                xmlPages({{"/a.xml", {"<a>A</a>"}},
                          {"/x/link.xml", {"<link>b.xml</link>"}},
                          {"/x/b.xml", {"<b>B</b>"}},
                          {"/bad.xml", {"<a>"}},
                          {"/typed.xml", {"<!DOCTYPE t SYSTEM 'e.dtd'><t>&e;</t>"}},
                          {"/e.dtd", {"<!ENTITY e 'E'>"}}}));
}

} // namespace
} // namespace test
