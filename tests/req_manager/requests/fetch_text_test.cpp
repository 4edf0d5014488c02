#include "req_manager/fetch/debug_header.h"
#include "req_manager/fetch/fetch_text.h"
#include "req_manager/http/parsed_message.h"
#include "support/messages.h"

#include <gmock/gmock.h>

namespace {

using namespace std::string_literals;
using enum HeaderCommand::Command;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

test::Message fetchOf(Include include, const test::Lines& clientHeaders = {})
{
    if (include.host.empty())
        include.host = "h:81";
    const auto client = parsedMessage(test::toText(test::Request{.headers = clientHeaders}));
    return test::Message(writeFetchText(include, {*client, "192.0.2.7"}).value());
}

TEST(FetchText, HasItsLinesInOrder)
{
    const Include include{.path = "/p",
                          .query = "a=1",
                          .method = HttpMethod::Post,
                          .entity = "x=\0y"s,
                          .headers = {{Set, "A: 1"}, {Append, "B:2"}, {Remove, "C"}, {Set, "D:"}, {Append, "E"}},
                          .ttl = "5m",
                          .noStore = NoStore::Off,
                          .failActionOff = true};
    const test::Lines client = {"X-Ombrix-Debug: mine",       "Content-Type: a/b", "Accept: */*",
                                "Accept-Encoding: gzip",      "range: bytes=0-1",  "If-Range: x",
                                "Transfer-Encoding: chunked", "X-Own: 1"};
    EXPECT_EQ(fetchOf(include, client).text,
              "POST /p?a=1 HTTP/1.0\r\n"
              "Host: h:81\r\n"
              "Via: 4.0 tsi_server\r\n"
              "X-Ombrix-ClientIP: 192.0.2.7\r\n"
              "Cookie: Ombrix-UnencDebug=mine\r\n"
              "X-Ombrix-MD-Component3: <cache:no-store>off</cache:no-store>\r\n"
              "X-Ombrix-MD-Component3: <cache:max-age>5m</cache:max-age>\r\n"
              "X-OMBRIX-FORCE-K2K-AUTH: On\r\n"
              "Content-length: 4\r\n"
              "Content-type: application/x-www-form-urlencoded\r\n"
              "Accept: */*\r\n"
              "X-Ombrix-Debug: mine\r\n"
              "X-Own: 1\r\n"
              "A: 1\r\n"
              "B: 2\r\n"
              "X-Ombrix-MD-Component3: <forward:availability.fail-action><status>off</status>"
              "</forward:availability.fail-action>\r\n"
              "X-Ombrix-MD-Component3: <forward:availability.fail-action2><status>off</status>"
              "</forward:availability.fail-action2>\r\n"
              "X-Ombrix-MD-Component3: \r\n"
              "X-Ombrix-MD-Component3: <sitectl:modify-outgoing-request><add-header><status>on</status><name>A</name>"
              "<value> 1</value></add-header></sitectl:modify-outgoing-request><sitectl:modify-outgoing-request>"
              "<remove-header><status>on</status><name>A</name></remove-header></sitectl:modify-outgoing-request>\r\n"
              "X-Ombrix-MD-Component3: \r\n"
              "X-Ombrix-MD-Component3: <sitectl:modify-outgoing-request><add-header><status>on</status><name>B</name>"
              "<value>2</value></add-header></sitectl:modify-outgoing-request>\r\n"
              "X-Ombrix-MD-Component3: <sitectl:modify-outgoing-request><remove-header><status>on</status>"
              "<name>C</name></remove-header></sitectl:modify-outgoing-request>\r\n"
              "\r\n"
              "x=\0y"s);
}

TEST(FetchText, NeverShowsTheHostsDebugHeader)
{
    EXPECT_EQ(fetchOf({.path = "/p"}, {"X-Ombrix-Debug: " + hostDebugHeaderValue()}).text,
              "GET /p HTTP/1.0\r\nHost: h:81\r\nVia: 4.0 tsi_server\r\nX-Ombrix-ClientIP: 192.0.2.7\r\n\r\n");
}

TEST(FetchText, ObeysHeaderCommandsInOrder)
{
    const HeaderList commands = {
        {Remove, "cookie"},        {Append, "X-A: 2"},
        {Append, "X-B: 2"},        {Set, "x-b: 3"},
        {Append, "X-B: 4"},        {Set, "X-C: 1"},
        {Remove, "X-C"},           {Set, "Content-Type: a/b"},
        {Set, "Host: evil"},       {Remove, "Content-Length"},
        {Set, "Connection: evil"}, {Append, "Transfer-Encoding: evil"},
    };
    const test::Message fetch =
        fetchOf({.method = HttpMethod::Post, .entity = "e", .headers = commands}, {"Cookie: a=1", "X-A: 1", "X-B: 1"});
    EXPECT_THAT(fetch.values("Cookie"), IsEmpty());
    EXPECT_THAT(fetch.values("X-A"), ElementsAre("1", "2"));
    EXPECT_THAT(fetch.values("X-B"), ElementsAre("3", "4"));
    EXPECT_THAT(fetch.values("X-C"), IsEmpty());
    EXPECT_THAT(fetch.values("Content-Type"), ElementsAre("a/b"));
    EXPECT_THAT(fetch.values("Content-Length"), ElementsAre("1"));
    EXPECT_THAT(fetch.text, Not(HasSubstr("evil")));
}

TEST(FetchText, TakesNoLineFromAnyText)
{
    const std::string attack = "a\r\nEvil: 1\r\n\r\n\0"s;
    const test::Message fetch = fetchOf({.path = "/ \x7f\xe9%",
                                         .query = attack,
                                         .headers = {{Set, "A:" + attack}, {Append, attack}, {Remove, attack}},
                                         .ttl = attack});
    EXPECT_EQ(fetch.firstLine, "GET /%20%7f\xe9%?a%0d%0aEvil:%201%0d%0a%0d%0a%00 HTTP/1.0");
    EXPECT_EQ(fetch.header("Evil"), std::nullopt);
    EXPECT_EQ(fetch.body, "");
    EXPECT_THAT(fetch.headers, Each(Not(testing::AnyOf(HasSubstr("\r"), HasSubstr("\n"), HasSubstr("\0"s)))));
}

} // namespace
