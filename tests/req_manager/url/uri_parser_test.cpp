/*
 * Exercises the URI parser with texts that are complete, relative, malformed or too long.
 * Construction splits the text and, given a request, fills in host and directory from it;
 * updateUri does the same later from another base. Failures show in two ways, as empty parts and
 * as a [2040] line in the message sink, so the tests look at both.
 */
#include "req_manager/url/uri_parser.h"

#include "req_manager/diagnostics/tsi_debug.h"
#include "req_manager/http/parsed_message.h"
#include "support/server_metadata.h"

namespace {

/// "host|path|query"
std::string targetOf(const UriParser& uri)
{
    return std::string(uri.getHost()).append("|").append(uri.getPurePath()).append("|").append(uri.getQuery());
}

std::string reportOf(const std::string& uri)
{
    return "[2040]: Invalid url requested '" + uri + "'.\n";
}

TEST(UriParser, SplitsAndCompletesAgainstTheRequest)
{
    // Relative texts take host www:81 and directory /d/ from this request. So "a?b/c" becomes /d/a
    // with query b/c: the slash after the question mark does not count as a path separator.
    const auto request = parsedMessage("GET /d/e.html\r\nHost: www:81");
    const std::pair<std::string, std::string> cases[] = {
        {"http://ann:pw@host:8080/a/b.html?x=1", "ann:pw@host:8080|/a/b.html|x=1"},
        {"https://host", "host||"},
        {"http://h:/", "h|/|"},
        {"http://h/@bob", "h|/@bob|"},
        {"http://h?e=a@b", "h||e=a@b"},
        {" a/../b.html?x?y \n", "www:81|/d/a/../b.html|x?y"},
        {"?q", "www:81|/d/|q"},
        {"a?b/c", "www:81|/d/a|b/c"},
        {"/?next=/x", "www:81|/|next=/x"},
        {"//cdn/x.html", "cdn|/x.html|"},
        {"a" + std::string(49, '/'), "www:81|/d/a" + std::string(49, '/') + "|"},
    };
    for (const auto& [text, target] : cases) {
        TsiDebug messages(nullptr);
        const UriParser uri(text, request.get(), &messages);
        EXPECT_EQ(targetOf(uri), target);
        // A text that starts with two slashes names its own host but no scheme, and so still
        // counts as incomplete.
        EXPECT_EQ(uri.isIncomplete(), text.starts_with("//")) << text;
        EXPECT_EQ(messages.text(), "");
    }
}

TEST(UriParser, RefusesAndReports)
{
    // The last text differs from the accepted one in the previous test by its final "b": a run of
    // 49 slashes passes at the end of a path but not inside it.
    const std::string cases[] = {"HTTP://host/",
                                 "ftp://host/",
                                 "host:80/x",
                                 "http:///x",
                                 "http://h:1:2/",
                                 "/",
                                 "//cdn/",
                                 "//",
                                 "  ",
                                 "a" + std::string(49, '/') + "b"};
    for (const std::string& text : cases) {
        TsiDebug messages(nullptr);
        const UriParser uri(text, nullptr, &messages);
        EXPECT_EQ(targetOf(uri).append(uri.getPath()), "||") << text;
        EXPECT_EQ(messages.text(), reportOf(text));
    }
}

TEST(UriParser, MetadataDecidesOnADoubtfulUrl)
{
    const std::string text = "http://h/a b#c";
    TsiDebug messages(nullptr);
    // With a message sink and default metadata the doubtful URL is reported yet still used.
    // Without a sink it is refused, and switching the metadata off refuses it even with one.
    EXPECT_EQ(targetOf(UriParser(text, nullptr, &messages)), "h|/a b#c|");
    EXPECT_EQ(messages.text(), reportOf(text));
    EXPECT_EQ(targetOf(UriParser(text, nullptr, nullptr)), "||");

    useServerMetadata({{"vcx-ignore-bad-uri", "off"}});
    EXPECT_EQ(targetOf(UriParser(text, nullptr, &messages)), "||");
}

TEST(UriParser, NeverCutsALongUrl)
{
    // The leading slash counts, so this text is exactly kMaxUriLength long. One more character
    // empties the path. The string constructor does so silently, while the BufferStack constructor
    // reports it.
    const std::string longest = "/" + std::string(UriParser::kMaxUriLength - 1, 'a');
    TsiDebug messages(nullptr);
    EXPECT_EQ(UriParser(BufferStack(longest), 0, 0, nullptr, &messages).getPath(), longest);
    EXPECT_EQ(UriParser(longest + "a", nullptr, &messages).getPath(), "");
    EXPECT_EQ(messages.text(), "");
    EXPECT_EQ(UriParser(BufferStack(longest + "a"), 0, 0, nullptr, &messages).getPath(), "");
    EXPECT_TRUE(messages.text().starts_with("[2040]"));
}

TEST(UriParser, CompletesAgainstOtherBases)
{
    UriParser uri("x?q", nullptr, nullptr);
    // An empty host cannot complete the URI, and the failed call leaves it open for the next one.
    // Once completed it refuses further bases.
    EXPECT_FALSE(uri.updateUri("", "/d/"));
    EXPECT_TRUE(uri.updateUri("user@host:81", "/d/e"));
    EXPECT_EQ(targetOf(uri), "host:81|/d/x|q");
    EXPECT_EQ(uri.getLogin(), "user");
    EXPECT_FALSE(uri.updateUri("other", "/"));

    EXPECT_FALSE(UriParser("x", nullptr, nullptr).updateUri("host", "no-directory"));

    // Arguments 1 and 3 pick "y?r" out of the brackets, whereas 0 and 0 above take the whole
    // stack.
    UriParser sibling(BufferStack("[y?r]"), 1, 3, nullptr, nullptr);
    EXPECT_TRUE(sibling.updateUri(UriParser("https://u@h/a/b?c/d", nullptr, nullptr)));
    EXPECT_EQ(sibling.getScheme(), UriParser::Scheme::Https);
    BufferStack text("<>");
    // The host goes in behind "<" and its length is returned. That is 3 for "u@h", so the path
    // belongs at offset 4, before ">".
    const std::size_t hostLength = sibling.getHostToBS(text, 1);
    sibling.getPathToBS(text, 1 + hostLength);
    EXPECT_EQ(text.toString(), "<u@h/a/y?r>");
}

} // namespace
