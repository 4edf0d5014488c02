/*
 * Checks the markup parser through a subclass that overrides its callbacks and writes the tokens
 * down as text. A table fixes which tokens a document yields, and a random test then feeds the
 * same documents in small pieces and demands the same tokens as from a single parse.
 */
#include "processors/ombrizer/sgml_parser.h"

#include <gtest/gtest.h>
#include <random>

using namespace std::literals;

namespace {

/// Writes down each token as its kind and, in brackets, what it holds.
class Recorder : public CSGMLParser {
public:
    std::string tokens;
    // The source bytes of the tokens in order of arrival, used to show that nothing between two
    // tokens was skipped.
    std::string sources;

private:
    void record(const char* kind, const tag_t& token, std::string_view shown)
    {
        tokens.append(kind).append("[").append(shown).append("]");
        sources += token.source;
    }

    // An attribute without a value is written like one with an empty value: "u" becomes "|u=".
    void start(const tag_t& tag) override
    {
        std::string shown(tag.name);
        for (const attr_t& attribute : tag.attributes)
            shown.append("|").append(attribute.name).append("=").append(attribute.value);
        record("start", tag, shown);
    }
    void end(const tag_t& tag) override { record("end", tag, tag.name); }
    void text(const tag_t& token) override { record("text", token, token.source); }
    void comment(const tag_t& token) override { record("comment", token, token.source); }
    void declaration(const tag_t& token) override { record("declaration", token, token.source); }
    void process(const tag_t& token) override { record("process", token, token.source); }
};

} // namespace

TEST(SgmlParser, ReportsTokens)
{
    // A tag ends at the first ">", even within quotes, so x="1>2" gives the value 1 and the text
    // 2">. Script content ends at "</SCRIPT>" but not at "</script >", while an ordinary end tag
    // may hold a blank. Whatever is still open at the end, such as "<b", an unclosed style or a
    // comment, is not reported, and a NUL ends the document.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a<p>b</p >tail", "text[a]start[p]text[b]end[/p]"},
        {"<a x = \"1 '\"y='2'\nz=3/ w =\tv u>", "start[a|x=1 '|y=2|z=3/|w=v|u=]"},
        {"<br/>< a><a =b><>", "start[br/]start[|a=]start[a|=b]start[]"},
        {"<a x=\"1>2\"><b", "start[a|x=1]text[2\">]"},
        {"<!DOCTYPE x><?p q?><!-- <a> --><!-->",
         "declaration[<!DOCTYPE x>]process[<?p q?>]comment[<!-- <a> -->]comment[<!-->]"},
        {"<Script><a></script ></SCRIPT><xmp></xmp>",
         "start[Script]text[<a></script >]end[/SCRIPT]start[xmp]text[]end[/xmp]"},
        {"<style><a>", "start[style]"},
        {"<!-- <a>", ""},
        {"<a>\0<b>"sv, "start[a]"},
    };
    for (const auto& [document, tokens] : cases) {
        Recorder parser;
        parser.parse(document);
        EXPECT_EQ(parser.tokens, tokens) << document;
    }
}

TEST(SgmlParser, TheTokensDoNotDependOnThePieces)
{
    // "<" and ">" are listed twice, which doubles their share among the words.
    const std::string_view words[] = {"<",  "<", ">", ">",  "<!", "--", "<!--",  "-->",    "<?",
                                      "<a", " ", "=", "\"", "'",  "x",  "<xmp>", "</xmp>", "<b c=d>"};
    std::mt19937 random(1);
    // Lives through all rounds, so the test also shows that reset leaves nothing behind from the
    // document before.
    Recorder inPieces;
    for (int round = 0; round < 3000; ++round) {
        std::string document;
        for (int word = 0; word < 25; ++word)
            document += random() % 200 == 0 ? "\0"sv : words[random() % std::size(words)];

        Recorder whole;
        whole.parse(document);
        // A prefix is enough, since an unfinished token at the end is dropped.
        ASSERT_TRUE(document.starts_with(whole.sources)) << document;

        inPieces.reset();
        // The recorded text belongs to the subclass, and reset does not clear it.
        inPieces.tokens.clear();
        // Pieces have 0 to 3 bytes. An empty one does not move the position, so the loop simply
        // draws again.
        for (std::size_t at = 0, size = 0; at < document.size(); at += size)
            inPieces.parse_segment(document.substr(at, size = random() % 4));
        inPieces.close();
        ASSERT_EQ(inPieces.tokens, whole.tokens) << document;
    }
}
