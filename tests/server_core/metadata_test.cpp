/*
 * Checks how the published server and request metadata lists combine into the value in force. Each
 * test publishes a fresh pair of lists, which replaces what the thread saw before, and then reads
 * back numbers, texts or tag filters. A thread sees its own publish at once, but one from another
 * thread only after pinMetadata().
 */
#include "server_core/metadata.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

void publish(const Settings& directives, const Settings& headers)
{
    const auto server = std::make_shared<MetadataList>();
    const auto request = std::make_shared<MetadataList>();
    // A known name must be accepted even when its value is a repeat or cannot be parsed; the tests
    // send both through here.
    for (const auto& [name, value] : directives)
        EXPECT_TRUE(server->setMetaData(name, value));
    for (const auto& [name, value] : headers)
        request->setRequestMetaDataByName(name, value);
    publishMetadata(server, request);
}

std::string rule(const std::string& tag)
{
    return R"(type="exclude" regex="/x" tags=")" + tag + "/href\"";
}

std::string tagsInForce(const TagFilterList& documentRules = {})
{
    std::string tags;
    for (const ombrFilter& filter : getMetadataTagFilters(documentRules))
        tags += filter.tag;
    return tags;
}

TEST(MetadataStore, RequestThenServerThenDefault)
{
    const std::string limit = "vcx-esi-include-limit";
    EXPECT_EQ(getMetadata(Metadata::EsiIncludeLimit), 65);
    // The server list keeps its first value, so 31 is ignored. The request list below keeps its
    // last, so 80 replaces 79.
    publish({{limit, "30"}, {limit, "31"}}, {});
    EXPECT_EQ(getMetadata(Metadata::EsiIncludeLimit), 30);
    publish({{limit, "30"}}, {{limit, "79"}, {limit, "80"}});
    EXPECT_EQ(getMetadata(Metadata::EsiIncludeLimit), 80);
    // An empty request value takes back the 80, and the server's 30 shows through again.
    publish({{limit, "30"}}, {{limit, "80"}, {limit, ""}});
    EXPECT_EQ(getMetadata(Metadata::EsiIncludeLimit), 30);
}

TEST(MetadataStore, NumbersAndTexts)
{
    // Text that is not wholly a number gives the default 65, as "5x" and " 5" do, but a number too
    // large for 32 bits is clamped.
    const std::pair<std::string, int> cases[] = {{"On", 1},  {"OFF", 0},  {"0042", 42},
                                                 {"-5", -5}, {"+5", 5},   {" 5", 65},
                                                 {"5x", 65}, {"yes", 65}, {"99999999999", INT32_MAX}};
    for (const auto& [text, number] : cases) {
        publish({}, {{"vcx-esi-include-limit", text}});
        EXPECT_EQ(getMetadata(Metadata::EsiIncludeLimit), number) << text;
    }
    publish({}, {{"vcx-full", "1"}});
    EXPECT_EQ(getMetadataText(Metadata::VcxFull), "1");
    EXPECT_EQ(getMetadataText(Metadata::Zpstag), "%3ctsi%3azps%2f%3e");
    EXPECT_EQ(getMetadataText(Metadata::UseXsltStylesheet), std::nullopt);
}

TEST(MetadataStore, NamesAreExact)
{
    for (const char* name : {"VCX-FULL", "vcx-ful", "unknown", ""})
        EXPECT_FALSE(MetadataList().setMetaData(name, "1")) << name;
}

TEST(MetadataStore, RequestRulesAccumulateAndHideTheServers)
{
    const std::string name = "vcx-ombrizer-tag-filter";
    const TagFilterList own = {*ombrizer_filter_tag_parse(rule("d"))};
    // Junk does not use up the server's place: s, the first valid rule, is kept and t is dropped.
    publish({{name, "junk"}, {name, rule("s")}, {name, rule("t")}}, {});
    EXPECT_EQ(tagsInForce(), "s");
    EXPECT_EQ(tagsInForce(own), "d");
    // An empty rule does not clear the earlier ones, unlike an empty number. The request's a and b
    // come before the document's d.
    publish({{name, rule("s")}}, {{name, rule("a")}, {name, "junk"}, {name, ""}, {name, rule("b")}});
    EXPECT_EQ(tagsInForce(own), "abd");
}

TEST(MetadataStore, AThreadKeepsItsListsUntilItPinsAgain)
{
    publish({}, {{"vcx-full", "the first chain, too long for a small string"}});
    const auto text = getMetadataText(Metadata::VcxFull);
    // The join completes the other publish before the checks, so the old text below proves that
    // this thread's lists stay put.
    std::thread([] { publish({}, {{"vcx-full", "second"}}); }).join();
    EXPECT_EQ(text, "the first chain, too long for a small string");
    EXPECT_EQ(getMetadataText(Metadata::VcxFull), text);
    pinMetadata();
    EXPECT_EQ(getMetadataText(Metadata::VcxFull), "second");
}

} // namespace
