#pragma once

// Tables of pages for both ESI engines. A row is a page with what the first engine makes of it, and then, only where
// the second differs, that engine's whole outcome:
//
//     const Row kRows[] = {
//         {{"alike", "<esi:vars>$len('ab')</esi:vars>", 200, "2"}},
//         {{"precedence", "<esi:vars>$str(1+2*3)</esi:vars>", 200, "9"}, Outcome{200, "7"}},
//     };
//     TEST_P(Pages, Subject) { expectRows(kRows); }

#include "support/page_case.h"
#include "support/page_markup.h"

#include <gtest/gtest.h>

namespace pages {

enum class Engine { First, Second };

/// The expectations of a `test::PageCase`.
struct Outcome {
    int status = 200;
    std::optional<std::string> body;
    std::vector<std::string> messages;
    test::Lines headers;
    std::vector<std::string> bodyHas;
    std::optional<std::vector<std::string>> fetched;
    std::vector<std::string> fetchHas;
};

/// As `fetched`.
inline const std::vector<std::string> kNoFetch;

struct Row {
    test::PageCase page;
    std::optional<Outcome> second;
};

class Pages : public testing::TestWithParam<Engine> {
protected:
    Pages();

    /// Serves each row with this test's engine. Besides the setting's answers the origin has those of `commonOrigin`.
    void expectRows(std::span<const Row> rows, test::PageSetting setting = {}) const;
    /// The same, and then once more from the tree cache with the fragments answered in reverse.
    void expectRowsInAnyOrder(std::span<const Row> rows, test::PageSetting setting = {}) const;
};

/// "/f" and "/g" answer "F" and "G", "/x" writes the variable x, and "/500" fails. Unknown paths give 404.
const test::Origin& commonOrigin();

} // namespace pages
