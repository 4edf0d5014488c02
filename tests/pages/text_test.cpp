// What becomes of the text around and inside the markup, and of markup that does not parse.

#include "pages/page_test.h"

namespace pages {
namespace {

using namespace std::string_literals;

// Puts text of every length from 2 to 139 before, between and inside markup, so that each tag,
// escape and call is met at many different offsets.
TEST_P(Pages, MarkupIsFoundAfterAnyLengthOfText)
{
    std::vector<Row> rows;
    for (int length = 2; length < 140; ++length) {
        // The text alternates between "<" and a line feed, so the search for markup keeps meeting
        // an opening bracket that starts no tag. The 140 characters made here are more than the
        // longest length, so `substr` never comes up short.
        const std::string text = repeated("<\n", 70).substr(0, length);
        const std::string name = std::to_string(length);
        // Of the markup only three characters remain: "$" from the escape, "1" from the call and
        // the space inside the comment form.
        rows.push_back({{name,
                         text + vars(text + "\\$" + text + "$len('a')" + text) + text + "<!--tsi -->" + text
                             + "<tsi:text>" + text + "</tsi:text>" + text,
                         200, text + text + '$' + text + '1' + text + text + ' ' + text + text + text}});
        rows.push_back({{name, text + "<esi:nosuch/>", 500, {}, {"Line " + std::to_string(1 + length / 2) + '.'}}});
    }
    expectRows(rows);
}

TEST_P(Pages, Text)
{
    // Literals with a NUL need the suffix s, or they would end at it. A single "\n" or "\r" next
    // to a tag is dropped, but "\r\n" is two characters and stays. A backslash escapes inside
    // vars, while in the comment form it is plain text and the reference after it is still worked
    // out. The byte 0xff becomes U+FFFD only if the page declares UTF-8. The last two rows pin the
    // output limit: 999999 characters pass and 1000000 give 500.
    const Row rows[] = {
        {{"no markup", "a $(x) \\ </esi:vars> <ESI:vars>\0z"s, 200, "a $(x) \\ </esi:vars> <ESI:vars>\0z"s}},
        {{"an empty page", "", 200, ""}},
        {{"a lone line feed", "\n", 200, "\n"}, Outcome{200, ""}},
        {{"a lone line break beside a tag is dropped", "\n" + vars("a") + "\r" + vars("b") + "\r\n" + vars("c") + "\n",
          200, "ab\r\nc"}},
        {{"a lone line feed before a reference stays", vars("\n$(REQUEST_METHOD)\n"), 200, "\nGET"}},
        {{"remove", "a<esi:remove>b $(x)</esi:remove>c", 200, "ac"}},
        {{"nothing but remove", "<esi:remove>b</esi:remove>", 200, ""}},
        {{"comment and language", R"x(a<esi:comment text="$nosuch()"/>b<esi:language version="1"/>c)x", 200, "abc"}},
        {{"the esi comment", "a<!--esi \\$(REQUEST_METHOD)" + include("/f") + " -->b", 200, "a \\GETF b"}},
        {{"text", "<esi:text>$(x)\\" + include("/f") + "</esi:text>", 200, "$(x)\\" + include("/f")}},
        {{"either prefix", "<tsi:vars>$(REQUEST_METHOD)</esi:vars>", 200, "GET"}},
        {{"escapes", vars(R"(\$(x) \<esi:x \\)"), 200, R"($(x) <esi:x \)"}},
        {{"any number of escapes", vars(repeated("\\$", 1500)), 200, repeated("$", 1500)}},
        {{.name = "escapes switched off",
          .page = vars("\\$(REQUEST_METHOD)"),
          .body = "\\GET",
          .metadata = {{"vcx-disable-esi-backslash", "1"}}}},
        {{"a NUL in a value", vars("$bin_int(65)."), 200, "\0\0\0A."s}},
        {{.name = "invalid UTF-8 without a charset", .page = vars("\xff"), .body = "\xff"}},
        {{.name = "invalid UTF-8 in a UTF-8 page",
          .page = vars("\xff"),
          .body = "\xef\xbf\xbd",
          .pageHeaders = {"Content-Type: text/html; charset=utf-8"}}},
        {{"just below the output limit", repeated("x", 999999), 200, repeated("x", 999999)}},
        {{"at the output limit", repeated("x", 1000000), 500}},
    };
    expectRows(rows, {.againFromCache = true});
    // The count goes by position and ends with "any number of escapes". A row put in above that
    // one pushes it out of this second run.
    expectRows(std::span(rows).first(13), {.segmentSize = 3});
}

TEST_P(Pages, SyntaxErrors)
{
    const Row rows[] = {
        {{"an unknown tag", "a\n\n<esi:nosuch/>", 500, {}, {"[1001]: Line 3.", "[1000]: Line 3.", "[2005]"}}},
        {{"an unclosed block", "<esi:vars>\na\n", 500, {}, {"[1000]: Line 3."}}},
        {{"a dollar without a name", vars("$5"), 500, {}, {"[1013]: Line 1."}}},
        {{"single quotes", "<esi:include src='/f'/>", 500, {}, {"[1002]: Line 1."}}},
        {{"remove in a block", vars("<esi:remove>a</esi:remove>"), 500, {}, {"[1000]"}}},
        {{"a tag in remove", "<esi:remove>" + include("/f") + "</esi:remove>", 500, {}, {"[1000]"}}, Outcome{200, ""}},
        {{"no src", "\n<esi:include alt=\"/f\"/>", 500, {}, {"[1004]: Line 2."}}},
        {{"no value", R"(<esi:set name="x"/>)", 500, {}, {"[1011]: Line 1."}}},
        {{.name = "nothing runs before the error",
          .page = include("/f") + "<esi:break/>",
          .status = 500,
          .messages = {"[1028]: Line 1,"},
          .bodyHas = {"An error (500 Internal Server Error) has occured"},
          .fetched = kNoFetch}},
    };
    // Served again from the cache, a page that does not parse must fail with the same messages.
    expectRows(rows, {.againFromCache = true});
}

} // namespace
} // namespace pages
