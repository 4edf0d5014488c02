/*
 * Tests metadata elements from a request header, key records and origin requests parsed from text,
 * the cache of parse trees with its keys, and the cache manager's reports. The cache tests pass
 * the time in as a number, so ages are exact, and tell from an entry's use count whether the cache
 * holds it. The last test starts the runtime it needs and stops it again.
 */
#include "module/host/cache_manager.h"
#include "module/host/parse_tree_cache.h"
#include "module/host/request_metadata.h"
#include "module/proxy/origin_request.h"
#include "req_manager/cache/cache_entry.h"
#include "req_manager/factory/processor_type.h"
#include "scheduler/job_factories.h"
#include "scheduler/runtime.h"
#include "server_core/work_queue.h"

#include <gmock/gmock.h>

namespace {

std::unique_ptr<MetadataList> metadataOf(std::string_view header)
{
    HeaderTable headers;
    headers.add("x-ombrix-md-component", header);
    // A second header of the same name in other case is there to be ignored: no row expects its
    // 99.
    headers.add("X-Ombrix-MD-Component", R"(<md name="cpcode">99</md>)");
    return setRequestMetadata(headers);
}

TEST(RequestMetadata, Elements)
{
    const std::string seven = R"(<md name="cpcode">7</md>)";
    // The opening tag has 18 characters, so length covers the tag and the value but not </md>. It
    // may not be below 18, as the subtraction is unsigned.
    const auto ofLength = [](std::size_t length) {
        return R"(<md name="serial">)" + std::string(length - 18, '1') + "</md>";
    };
    // A quoted "</md>" does not end an element, and an unknown name is passed over. An element of
    // 256 characters still lets the next one be read; at 257 the cpcode behind it is lost.
    const std::pair<std::string, int> cases[] = {
        {"", 0},
        {R"(x<md name="cpcode">1</md>, <md name="nonsense">2</md>)" + seven, 7},
        {R"(<md note="</md>\"" name="cpcode">7</md>)", 7},
        {R"(<md name="cpcode">7)", 0},
        {R"(<md "<md )" + seven, 7},
        {R"(<md id="cpcode">1</md><md name="cpcode"</md><MD name="cpcode">1</md>)", 0},
        {ofLength(256) + seven, 7},
        {ofLength(257) + seven, 0},
    };
    for (const auto& [header, cpcode] : cases) {
        const auto metadata = metadataOf(header);
        const int32_t* value = metadata->find<int32_t>(Metadata::Cpcode);
        EXPECT_EQ(value ? *value : 0, cpcode) << header;
    }
}

TEST(RequestMetadata, ATagFilterTakesItsPropertiesFromAttributes)
{
    const auto metadata =
        metadataOf(R"(<md name="vcx-ombrizer-tag-filter" type="include" tags="a/href">/old/new/</md>)");
    EXPECT_THAT(metadata->find<TagFilterList>(Metadata::OmbrizerTagFilter),
                testing::Pointee(testing::ElementsAre(ombrFilter{true, "a", "href", "old", "new"})));
}

TEST(RequestMetadata, Des3Keys)
{
    // 48 hex digits are 24 key bytes and the 16 after the blank 8 more, so bytes 22 to 25 straddle
    // the border: 00 ab from the key, ff 00 from the vector.
    const std::string key = std::string(46, '0') + "aB";
    const std::string vector = "ff" + std::string(14, '0');
    const auto record = parseDes3Key(" " + key + "\t" + vector + " rest");
    ASSERT_TRUE(record);
    EXPECT_THAT(std::span(*record).subspan(22, 4), testing::ElementsAre(0, 0xab, 0xff, 0));
    for (const std::string& text : {key, key + vector, key + " " + vector + "0", "x" + key.substr(1) + " " + vector})
        EXPECT_FALSE(parseDes3Key(text)) << text;
}

TEST(FetchText, OnlyKnownMethodsOfAPathAreServed)
{
    for (const char* line : {"PUT /f HTTP/1.0", " /f HTTP/1.0", "GET @evil/ HTTP/1.0", "GET /f"})
        EXPECT_FALSE(OriginRequest::parseFetch(std::string(line) + "\r\nHost: h\r\n\r\n")) << line;
    // Host is written in the path and the body as well, to show that only the header line sets it.
    const auto request = OriginRequest::parseFetch("POST /f?Host:evil HTTP/1.0\r\nHost: h:81\r\n\r\nHost: body");
    EXPECT_THAT(request,
                testing::Optional(testing::FieldsAre("POST", "/f?Host:evil", "h:81", testing::_, "Host: body")));
}

class TreeCache : public testing::Test {
protected:
    using enum ParseTreeCache::Stale;

    // Returns the reference it also offered to the cache, so a use count of 1 means that the cache
    // did not keep the entry.
    CacheRef offer(const TreeCacheTicket& ticket, std::time_t now, int64_t bytes = 0)
    {
        auto entry = std::make_shared<cacheObjectInfo>();
        entry->object = std::make_unique<VCX::CorvoCacheObject>(static_cast<int32_t>(bytes));
        m_cache.addTreeToCache(ticket, entry, m_limits, now);
        return entry;
    }
    CacheRef find(const TreeCacheTicket& ticket, std::time_t now, ParseTreeCache::Stale stale = Keep)
    {
        return m_cache.getTreeFromCache(ticket, m_limits, stale, now);
    }

    static constexpr int64_t kBudget = ParseTreeCache::kBudgetBytes;
    ParseTreeCache::Limits m_limits = {.maxAge = 120, .maxEntries = 1};
    ParseTreeCache m_cache;
};

TEST_F(TreeCache, EntriesExpireWhenTheyAreMet)
{
    const CacheRef first = offer({"a"}, 0);
    // An offer for a document still fresh neither replaces the entry nor renews it: first is found
    // at age 120 and has expired at 121. Keep leaves the stale entry in place, Remove lets it go.
    offer({"a"}, 100);
    EXPECT_EQ(find({"a"}, 120), first);
    EXPECT_EQ(find({"a"}, 121), nullptr);
    EXPECT_EQ(m_cache.size(), 1U);
    find({"a"}, 121, Remove);
    EXPECT_EQ(first.use_count(), 1);
}

TEST_F(TreeCache, AFullCacheTakesAChangedDocumentButNoNewOne)
{
    // A ticket with the same path and another second part takes the old entry's place though
    // maxEntries is 1. A new path has to wait until that entry is older than 120.
    offer({"a", {1}}, 0);
    EXPECT_EQ(find({"a", {2}}, 0), nullptr);
    const CacheRef changed = offer({"a", {2}}, 0);
    EXPECT_EQ(find({"a", {2}}, 0), changed);
    EXPECT_EQ(offer({"b"}, 120).use_count(), 1);
    const CacheRef second = offer({"b"}, 121);
    EXPECT_EQ(find({"b"}, 121), second);
}

TEST_F(TreeCache, WhatItHoldsStaysWithinItsBudgetOfBytes)
{
    m_limits.maxEntries = 200;
    const CacheRef first = offer({"/a"}, 0, kBudget / 2);
    EXPECT_EQ(offer({"/b"}, 0, kBudget / 2 + 1).use_count(), 1);
    // An offer larger than the whole budget must not throw anything out, not even the entry that
    // is stale by now.
    EXPECT_EQ(offer({"/huge"}, 200, kBudget + 1).use_count(), 1);
    EXPECT_EQ(m_cache.bytes(), kBudget / 2);

    // A changed document gives its bytes back before its new entry is weighed.
    const CacheRef changed = offer({"/a", {1}}, 0, kBudget - 1);
    EXPECT_EQ(find({"/a", {1}}, 0), changed);
    EXPECT_EQ(first.use_count(), 1);
    // kBudget - 1 plus 2 is one byte too many, and at 120 the entry is not stale yet.
    EXPECT_EQ(offer({"/b"}, 120, 2).use_count(), 1);

    // Stale entries make room, and an offer that still does not fit leaves the fresh ones as they are.
    const CacheRef later = offer({"/b"}, 121, 2);
    EXPECT_EQ(find({"/b"}, 121), later);
    EXPECT_EQ(offer({"/c"}, 122, kBudget).use_count(), 1);
    EXPECT_EQ(find({"/b"}, 122), later);
    EXPECT_EQ(m_cache.size(), 1U);
    EXPECT_EQ(m_cache.bytes(), 2);
    find({"/b"}, 242, Remove);
    EXPECT_EQ(m_cache.bytes(), 0);
}

TEST(TreeCacheKey, IsThePathAloneAndFilesWhatXsltMakesUnderThePage)
{
    // The word in front keeps the tree made by XSLT apart from the page's own, which is filed
    // under the bare path.
    EXPECT_EQ(treeCacheKey("/a/b.html", std::nullopt, "/page"), "/a/b.html");
    EXPECT_EQ(treeCacheKey("/f", ESI_PROCESSOR, "/page"), "/f");
    EXPECT_EQ(treeCacheKey("/s.xsl", XSLT_PROCESSOR, "/page"), "xslt /page");
    EXPECT_NE(treeCacheKey("/s.xsl", XSLT_PROCESSOR, "/page"), treeCacheKey("/page", std::nullopt, ""));
}

TEST(CacheManager, Reports)
{
    ASSERT_TRUE(startRuntime({{}, "", "/dev/null"}));
    const auto report = [](tsi_cachemgr_op operation) {
        do_tsi_work(get_cachemgr_state(nullptr, operation));
        // Waits for the answer to come back through the main queue, so the runtime must be up
        // before report is called.
        const auto batch = mainCWorkQ().waitAndRetrieve();
        EXPECT_EQ(batch.at(0).type, tsi_work_type::CacheManagerAnswer);
        return batch.at(0).buffer->toString();
    };
    EXPECT_EQ(report(tsi_cachemgr_op{9}), "TSI CACHEMGR \nUnknown Cachemgr Function\n");
    EXPECT_THAT(report(tsi_cachemgr_op::PoolStatistics), testing::HasSubstr("ThreadState"));
    EXPECT_THAT(report(tsi_cachemgr_op::AllocatorReport), testing::Not(testing::HasSubstr("Unknown")));
    EXPECT_THAT(report(tsi_cachemgr_op::FeatureUsage), testing::HasSubstr("Features unused:"));
    stopRuntime();
}

} // namespace
