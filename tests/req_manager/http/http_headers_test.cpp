/*
 * Checks the header table, the status phrases and the HttpHeaders container, mostly by filling a
 * container and comparing what cloneHeaders or retrieve gives back. The container decides by
 * header whether repeated values are kept and in which order. Page and fragment tests then merge
 * one container into another, which can also take headers away from the source.
 */
#include "req_manager/http/http_status.h"
#include "req_manager/http/parsed_message.h"
#include "utils/text/ascii.h"

#include <gmock/gmock.h>

using namespace std::string_literals;
using testing::ElementsAre;

namespace {

TEST(HeaderFields, EveryNameIsFoundWhateverItsCase)
{
    for (const HeaderId id : kAllHeaderIds)
        EXPECT_EQ(extFindHeaderElement(ascii::uppered(headerField(id).name)), id) << headerField(id).name;
    EXPECT_EQ(extFindHeaderElement("x-ombrix-session-info-override"), HeaderId::SessionInfoOverride);
    // The whole name has to match; a known name followed by a hyphen is a different header.
    EXPECT_EQ(extFindHeaderElement("Accept-"), HeaderId::Unknown);
}

TEST(HttpStatus, CodesWithoutAPhraseGiveNone)
{
    EXPECT_EQ(httpStatus::getString(302), "Moved Temporarily");
    for (const int code : {-1, 307, 601})
        EXPECT_EQ(httpStatus::getString(code), "");
}

TEST(HttpHeaders, OrdersRepeatedHeaders)
{
    HttpHeaders headers;
    for (const char* name : {"Referer", "X-Foo", "Set-Cookie", "X-Ombrix-MD-Component", "Content-Type"}) {
        for (const char* value : {"a", "b", "c"})
            headers.addHeader(name, value);
    }
    // A repeated value goes right behind the first one: a, then a b, then a c b. Cookies and
    // components are appended instead, and for Content-Type the last value replaces the others.
    EXPECT_THAT(headers.retrieve(HeaderId::Referer), ElementsAre("a", "c", "b"));
    EXPECT_THAT(headers.getUnknownHeadersList(), ElementsAre("X-Foo: a", "X-Foo: c", "X-Foo: b"));
    EXPECT_THAT(headers.retrieve(HeaderId::SetCookie), ElementsAre("a", "b", "c"));
    EXPECT_THAT(headers.retrieve(HeaderId::MdComponent), ElementsAre("a", "b", "c"));
    EXPECT_THAT(headers.retrieve(HeaderId::ContentType), ElementsAre("c"));
}

TEST(HttpHeaders, NoTextAddsALine)
{
    HttpHeaders headers;
    // The suffix s keeps the text beyond the zero byte. Each line break character and each zero
    // byte in a value becomes a blank, so CR LF gives two, while a name with a line break drops
    // the header.
    headers.addHeader("Location", "/a\r\nSet-Cookie: x\0y"s);
    headers.addHeader("X\nY", "1");
    headers.addHeader("\r\n", "body");
    EXPECT_EQ(headers.cloneHeaders(false), "Location: /a  Set-Cookie: x y\r\n\r\n");
}

TEST(HttpHeaders, CopiesOnlyTheLinesThatArePassedOn)
{
    const auto headers = parsedMessage("GET /\r\nrange: 1\r\nHost: h\r\ncookie: a=1\r\nCache-Control: c\r\n"
                                       "X-Ombrix-KW-Log-Id: l\r\nX-Ombrix-KW-Tunnel-Ip: t");
    // Known headers are written in a fixed order and spelling, unknown ones follow as they came.
    // That is why cookie turns into Cookie and moves, while range stays in lower case at the end.
    EXPECT_EQ(headers->cloneHeaders(true), "Cookie: a=1\r\nX-Ombrix-KW-Log-Id: l\r\nrange: 1\r\n\r\n");
    EXPECT_EQ(headers->cloneHeaders(false, true), "Cache-Control: c\r\nCookie: a=1\r\nHost: h\r\nrange: 1\r\n\r\n");
    EXPECT_EQ(headers->cloneHeaders(false, false, [](HeaderId, std::string_view name) { return name == "range"; }),
              "range: 1\r\n\r\n");
}

TEST(HttpHeaders, AFragmentHandsUpFourHeadersOnce)
{
    const auto page = parsedMessage("HTTP/1.0 200 OK\r\nSet-Cookie: a=1");
    const auto fragment =
        parsedMessage("HTTP/1.0 200 OK\r\nSet-Cookie: b=2\r\nSet-Cookie: c=3\r\nLocation: /l\r\nETag: e");
    // The second call must add nothing, or the page would send the fragment's cookies twice. ETag
    // describes the fragment alone and is not handed up.
    page->addChildHdrs(*fragment);
    page->addChildHdrs(*fragment);
    EXPECT_EQ(page->cloneHeaders(false),
              "Location: /l\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\nSet-Cookie: c=3\r\n\r\n");
}

TEST(HttpHeaders, KeepsOneLocation)
{
    const auto page = parsedMessage("HTTP/1.0 200 OK\r\nLocation: /page\r\nLocation: /again\r\nSet-Cookie: a=1");
    // The first Location wins over a repeated line, over addHeader and over a fragment.
    page->addHeader("Location", "/added");
    const auto fragment = parsedMessage("HTTP/1.0 302 Found\r\nLocation: /fragment\r\nSet-Cookie: b=2");
    page->addChildHdrs(*fragment);
    EXPECT_EQ(page->cloneHeaders(false), "Location: /page\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n\r\n");
    // The fragment loses its Location even though the page kept its own.
    EXPECT_FALSE(fragment->has(HeaderId::Location));

    const auto redirecting = parsedMessage("HTTP/1.0 302 Found\r\nLocation: /redirect");
    // takeLocation and setLocation replace the value, unlike addHeader, and takeLocation also
    // removes it from the source.
    page->takeLocation(*redirecting);
    EXPECT_THAT(page->retrieve(HeaderId::Location), ElementsAre("/redirect"));
    EXPECT_FALSE(redirecting->has(HeaderId::Location));
    page->takeLocation(*redirecting);
    page->setLocation("/set");
    EXPECT_THAT(page->retrieve(HeaderId::Location), ElementsAre("/set"));
}

TEST(HttpHeaders, SplitsTheQueryIntoPairs)
{
    HttpHeaders headers;
    // Empty pairs are skipped, a pair is split at its first equals sign, and blanks before a name
    // are dropped. Values stay percent-encoded.
    headers.setQueryString("a=1&&b&c=x=y& d=%20");
    const std::vector<ParamValuePair> expected = {{"a", "1"}, {"b", ""}, {"c", "x=y"}, {"d", "%20"}};
    EXPECT_EQ(headers.getQueryParameters(), expected);
}

} // namespace
