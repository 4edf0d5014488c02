/*
 * Tests how a URL text is split, classified, printed and completed against a base. The kind found
 * by the constructor decides what qualify may do: it turns relative kinds into absolute ones and
 * returns false for a URL that is already absolute. Printing is checked both through as_string and
 * through the stream operator, which differ on default ports.
 */
#include "req_manager/url/url.h"

#include <gtest/gtest.h>

#include <sstream>

using VCX::Url;
using Kind = Url::Kind;

namespace {

TEST(Url, SplitsIntoParts)
{
    // The fragment starts at the first "#", so the later question mark belongs to it and not to
    // the query.
    const Url url("http://ann:pw@h:8080/a/b?x=1#top?y");
    std::ostringstream parts;
    url.dump(parts);
    EXPECT_EQ(parts.str(),
              "URL Type: 1\nScheme:   http\nHost:     h\nPost:     8080\nUsername: ann:pw\nPath:     /a/b\n"
              "Relpath:  \nQuery:    x=1\nOpaque:   \nFragment: top?y\n");
    EXPECT_EQ(url.portNumber(), 8080);
    EXPECT_EQ(url.hostAndPort(), "h:8080");
}

TEST(Url, ClassifiesAndPrints)
{
    const struct {
        const char* text;
        Kind kind;
        const char* printed;
    } cases[] = {
        {"", Kind::NotParsed, ""},
        {"http://h:80/x \n", Kind::Absolute, "http://h/x"},
        {"https://h:80/x", Kind::Absolute, "https://h:80/x"},
        {"http://h?q=a@b", Kind::Absolute, "http://h/?q=a@b"},
        {"ftp://u@h#f/x", Kind::Absolute, "ftp://u@h/#f/x"},
        {"//cdn", Kind::NetPath, "//cdn/"},
        {"/a:b?#", Kind::AbsolutePath, "/a:b?#"},
        {" a#b:c", Kind::RelativePath, " a#b:c"},
        {"mailto:x#z", Kind::Opaque, "mailto:x#z"},
        {"#top", Kind::FragmentOnly, ""},
        {"1http://h/", Kind::Error, ""},
        {" http://h/", Kind::Error, ""},
        {"http:/x", Kind::Error, ""},
        {"http:", Kind::Error, ""},
        {"file:///x", Kind::Error, ""},
        {"http://a@b@c/", Kind::Error, ""},
        {"http://h:1:2/", Kind::Error, ""},
    };
    for (const auto& row : cases) {
        // A leading blank is kept in a relative path but makes a text with a scheme an error. Port
        // 80 is dropped for http and kept for https.
        EXPECT_EQ(Url(row.text).kind(), row.kind) << row.text;
        EXPECT_EQ(Url(row.text).as_string(), row.printed) << row.text;
    }
    // Streaming keeps the ":80" that as_string leaves out.
    EXPECT_EQ((std::ostringstream() << Url("http://h:80/x")).str(), "http://h:80/x");
}

TEST(Url, QualifiesAgainstABase)
{
    // Relative paths start from /a/b/, so "../c/./d" gives /a/c/d, and surplus ".." steps stop at
    // the root. "?q" drops the last segment "e", while "#top" keeps it and loses only the old
    // query and fragment.
    const Url base("https://u@h:81/a/b/e?old#old");
    const std::pair<const char*, const char*> cases[] = {
        {"../c/./d?q#f", "https://u@h:81/a/c/d?q#f"},
        {"x//y/", "https://u@h:81/a/b/x//y/"},
        {"../../../..", "https://u@h:81/"},
        {"x/.", "https://u@h:81/a/b/x/"},
        {"?q", "https://u@h:81/a/b/?q"},
        {"/p/../q", "https://u@h:81/p/../q"},
        {"//cdn/x", "https://cdn/x"},
        {"#top", "https://u@h:81/a/b/e#top"},
    };
    for (const auto& [text, qualified] : cases) {
        Url url(text);
        EXPECT_TRUE(url.qualify(base)) << text;
        EXPECT_EQ(url.as_string(), qualified);
        // The first call made the URL absolute, so a second one has nothing to complete.
        EXPECT_FALSE(url.qualify(base)) << text;
    }
    for (const char* unfit : {"", "/a", "mailto:x", "http:"})
        EXPECT_FALSE(Url("x").qualify(Url(unfit))) << unfit;
}

TEST(Url, TakesAnyNumberOfPieces)
{
    // Five thousand segments make sure that no fixed piece limit cuts or rejects a long base path.
    std::string base = "http://h/";
    for (int piece = 0; piece < 5000; ++piece)
        base += "d/";
    Url url("x?q");
    ASSERT_TRUE(url.qualify(Url(base)));
    EXPECT_EQ(url.as_string(), base + "x?q");
}

} // namespace
