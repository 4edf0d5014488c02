#pragma once

// Tables of pages. Give the first few fields in order, or name all of them:
//
//     const test::PageCase kIncludes[] = {
//         {"alt replaces a missing fragment", R"(A<esi:include src="/gone" alt="/f"/>B)", 200, "AFB"},
//         {.name = "limit", .page = "...", .status = 500, .messages = {"[2044]"}, .metadata = {{"cpcode", "1"}}},
//     };
//     TEST(Includes, Pages) { test::expectPages(kIncludes, {.origin = {{"/f", {"F"}}}}); }

#include "support/test_host.h"

#include <span>

namespace test {

struct PageCase {
    std::string name;
    std::string page;

    // What is expected. Where a list holds texts to look for, one that begins with '!' must be absent.
    int status = 200;
    std::optional<std::string> body;
    std::vector<std::string> messages;               ///< Parts of the root's errors and warnings.
    Lines headers;                                   ///< Beginnings of the response's header lines.
    std::vector<std::string> bodyHas;                ///< Parts of the body.
    std::optional<std::vector<std::string>> fetched; ///< Every fetch in order; the page's own host is left off.
    std::vector<std::string> fetchHas;               ///< Parts of the fetch texts.

    // What is given, besides the table's setting.
    Origin origin;
    Request request;
    Settings metadata;
    Lines pageHeaders;
    int pageStatus = 200;
};

/// What all rows of a table have in common. A row's own answers and metadata win.
struct PageSetting {
    Origin origin;
    Settings metadata;
    Lines pageHeaders;
    std::optional<processorType> kind;
    bool answersInReverse = false;
    std::size_t segmentSize = 0;
    /// Serves each page a second time, from the tree cache, and expects the same.
    bool againFromCache = false;
};

/// Serves the page and reports each unmet expectation, and any fault of the engine, under the row's name.
Response expectPage(const PageCase& row, const PageSetting& setting = {});

void expectPages(std::span<const PageCase> rows, const PageSetting& setting = {});

} // namespace test
