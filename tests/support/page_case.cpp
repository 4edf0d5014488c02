/*
 * Runs table rows through a TestHost and compares each response with what the row expects.
 * expectPage merges the table's setting into the row, serves the page and passes the response to
 * check, which reports every mismatch without stopping the test. Each row gets a host of its own,
 * so no cached tree passes from one row to another.
 */
#include "support/page_case.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

/// Each text must be found, or if it begins with '!', must not.
template <typename Find>
void expectTexts(const std::vector<std::string>& texts, std::string_view where, std::string_view shown, Find find)
{
    for (const std::string& text : texts) {
        // A leading '!' is cut off before the search and turns the expected result round: "!abc"
        // fails when "abc" is found.
        const bool wanted = !text.starts_with('!');
        if (find(std::string_view(text).substr(wanted ? 0 : 1)) != wanted)
            ADD_FAILURE() << where << " do not match \"" << text << "\":\n" << shown;
    }
}

void expectParts(const std::vector<std::string>& parts, std::string_view where, std::string_view whole)
{
    expectTexts(parts, where, whole, [&](std::string_view part) { return whole.find(part) != whole.npos; });
}

void check(const PageCase& row, const Response& response)
{
    EXPECT_EQ(response.fault, "");
    EXPECT_EQ(response.status, row.status) << "messages: " << response.messages;
    if (row.body) {
        EXPECT_EQ(response.body, *row.body) << "messages: " << response.messages;
    }
    // An unset list skips this check, while a list that is set but empty demands that nothing was
    // fetched.
    if (row.fetched) {
        EXPECT_EQ(response.fetchedUrls(), *row.fetched);
    }
    expectParts(row.messages, "the messages", response.messages);
    expectParts(row.bodyHas, "the body's bytes", response.body);
    expectTexts(row.headers, "the headers", testing::PrintToString(response.headers), [&](std::string_view start) {
        return std::ranges::any_of(response.headers, [&](const std::string& line) { return line.starts_with(start); });
    });

    std::string fetchTexts;
    for (const Fetch& fetch : response.fetches)
        fetchTexts += fetch.text;
    expectParts(row.fetchHas, "the fetches", fetchTexts);
}

template <typename List>
List joined(List first, const List& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

Response expectPage(const PageCase& row, const PageSetting& setting)
{
    SCOPED_TRACE("page case: " + row.name);
    TestHost host;
    host.origin = row.origin;
    // Inserting does not replace existing keys, so the row's answers must already be there to win
    // over the table's.
    host.origin.insert(setting.origin.begin(), setting.origin.end());
    // The row's values go last because the last request value of a component wins; tag-filter
    // rules add up instead.
    host.metadata = joined(setting.metadata, row.metadata);
    host.answersInReverse = setting.answersInReverse;
    host.segmentSize = setting.segmentSize;
    host.cachesTrees = setting.againFromCache;
    // Headers are joined without removing repeats. For a name given by both, Message::header finds
    // the table's value, as it comes first.
    const Answer page{row.page, row.pageStatus, joined(setting.pageHeaders, row.pageHeaders), {}, setting.kind};

    Response response = host.serve(page, row.request);
    check(row, response);
    // The same host must serve again, since it holds the trees offered during the first run. The
    // caller still gets the first response.
    if (setting.againFromCache) {
        SCOPED_TRACE("from the tree cache");
        check(row, host.serve(page, row.request));
    }
    return response;
}

void expectPages(std::span<const PageCase> rows, const PageSetting& setting)
{
    for (const PageCase& row : rows)
        expectPage(row, setting);
}

} // namespace test
