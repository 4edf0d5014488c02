/*
 * Lets the tests in the other files run once for each engine and turns their rows into served
 * pages. A row goes out with its own expectations, or with those of its `Outcome` when the second
 * engine is tested and the row has one.
 */
#include "pages/page_test.h"

#include "esi/second_engine.h"
#include "processors/processors.h"
#include "tsi/first_engine.h"

namespace pages {

INSTANTIATE_TEST_SUITE_P(FirstEngine, Pages, testing::Values(Engine::First));
INSTANTIATE_TEST_SUITE_P(SecondEngine, Pages, testing::Values(Engine::Second));

namespace {

// Replaces every expectation, not just those named: `Outcome{400}` also drops the first engine's
// messages, so repeat what should still be checked.
test::PageCase expecting(test::PageCase page, const Outcome& outcome)
{
    page.status = outcome.status;
    page.body = outcome.body;
    page.messages = outcome.messages;
    page.headers = outcome.headers;
    page.bodyHas = outcome.bodyHas;
    page.fetched = outcome.fetched;
    page.fetchHas = outcome.fetchHas;
    return page;
}

} // namespace

Pages::Pages()
{
    // The fixture is built anew for each test, so these calls run many times in one process.
    registerFirstEngine();
    registerSecondEngine();
    registerProcessors();
}

void Pages::expectRows(std::span<const Row> rows, test::PageSetting setting) const
{
    const bool second = GetParam() == Engine::Second;
    if (second)
        setting.metadata.emplace_back("vcx-disable-new-esi-proc", "off");
    setting.origin.insert(commonOrigin().begin(), commonOrigin().end());
    for (const Row& row : rows)
        test::expectPage(second && row.second ? expecting(row.page, *row.second) : row.page, setting);
}

void Pages::expectRowsInAnyOrder(std::span<const Row> rows, test::PageSetting setting) const
{
    // Gets a copy of the setting, so what it adds does not pile up in the second round.
    expectRows(rows, setting);
    SCOPED_TRACE("answers in reverse");
    setting.answersInReverse = true;
    setting.againFromCache = true;
    expectRows(rows, setting);
}

const test::Origin& commonOrigin()
{
    // Static because `expectRows` takes begin and end from two separate calls, which must refer to
    // one object.
    static const test::Origin origin = {
        {"/f", {"F"}},
        {"/g", {"G"}},
        {"/x", {vars("($(x))")}},
        {"/500", {"the origin's error page", 500}},
    };
    return origin;
}

} // namespace pages
