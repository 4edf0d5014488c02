#include "pages/page_test.h"

#include "processors/processors.h"
#include "tsi/first_engine.h"
#include "utils/format.h"

namespace pages {

INSTANTIATE_TEST_SUITE_P(FirstEngine, Pages, testing::Values(Engine::First));

namespace {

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

std::string element(std::string_view name, std::string_view attributes, std::string_view body)
{
    std::string text = formatText("<esi:%.*s%.*s>", FORMAT_VIEW(name), FORMAT_VIEW(attributes));
    return text.append(body).append("</esi:").append(name).append(">");
}

std::string attribute(std::string_view name, std::string_view value)
{
    return formatText(R"( %.*s="%.*s")", FORMAT_VIEW(name), FORMAT_VIEW(value));
}

} // namespace

Pages::Pages()
{
    registerFirstEngine();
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
    expectRows(rows, setting);
    SCOPED_TRACE("answers in reverse");
    setting.answersInReverse = true;
    setting.againFromCache = true;
    expectRows(rows, setting);
}

const test::Origin& commonOrigin()
{
    static const test::Origin origin = {
        {"/f", {"F"}},
        {"/g", {"G"}},
        {"/x", {vars("($(x))")}},
        {"/500", {"the origin's error page", 500}},
    };
    return origin;
}

std::string vars(std::string_view body)
{
    return element("vars", "", body);
}

std::string assign(std::string_view name, std::string_view value)
{
    return "<esi:assign" + attribute("name", name) + attribute("value", value) + "/>";
}

std::string include(std::string_view src, std::string_view otherAttributes)
{
    return "<esi:include" + attribute("src", src) + " " + std::string(otherAttributes) + "/>";
}

std::string eval(std::string_view src)
{
    return "<esi:eval" + attribute("src", src) + attribute("vcx", "none") + "/>";
}

std::string attempt(std::string_view body, std::optional<std::string_view> except)
{
    return element("try", "", element("attempt", "", body) + (except ? element("except", "", *except) : ""));
}

std::string when(std::string_view test, std::string_view body, std::optional<std::string_view> otherwise)
{
    return element("choose", "",
                   element("when", attribute("test", test), body)
                       + (otherwise ? element("otherwise", "", *otherwise) : ""));
}

std::string loop(std::string_view collection, std::string_view body)
{
    return element("foreach", attribute("collection", collection), body);
}

std::string function(std::string_view name, std::string_view body)
{
    return element("function", attribute("name", name), body);
}

std::string returning(std::string_view value)
{
    return "<esi:return" + attribute("value", value) + "/>";
}

std::string repeated(std::string_view text, int times)
{
    std::string all;
    for (int time = 0; time < times; ++time)
        all += text;
    return all;
}

} // namespace pages
