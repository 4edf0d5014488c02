/*
 * Builds the benchmark pages by repeating or numbering a piece of markup up to the size asked for.
 * Each proof comes from the last piece, and from markup that has been evaluated, so a page that
 * stops early or goes out as it was written does not hold it. Where the size could pass a limit of
 * the engine, the workload sets that limit in its metadata. Engine::runs then adds the setting
 * that selects the engine.
 */
#include "workloads.h"

#include "support/page_markup.h"
#include "utils/text/format.h"

#include <functional>

using namespace pages;

namespace bench {
namespace {

const std::string kLine = R"(<li class="product"><a href="/shop/item">A <em>medium</em> roast</a> 12.50</li>)"
                          "\n";

/// The pieces for 1 to `count`, joined.
std::string numbered(int count, const std::function<std::string(const std::string&)>& piece)
{
    std::string text;
    for (int number = 1; number <= count; ++number)
        text += piece(std::to_string(number));
    return text;
}

std::string bracketed(int number)
{
    return formatText("[%d]", number);
}

std::string oddOrEven(const std::string& variable)
{
    return when(variable + " % 2 == 0", "<b>$upper('even')</b>", "<i>odd</i>");
}

} // namespace

Workload Engine::runs(Workload workload) const
{
    // Added at the end, so that limits which the workload has set for itself stay.
    workload.host.metadata.push_back(metadata);
    return workload;
}

Workload plainText(int lines)
{
    // The word has three letters, hence the proof [3].
    return {{repeated(kLine, lines) + vars("[$len('end')]")}, bracketed(3)};
}

Workload textInVars(int lines)
{
    return {{vars(repeated(kLine, lines) + "[$len('end')]")}, bracketed(3)};
}

Workload tags(int groups)
{
    const auto group = [](const std::string& number) {
        const std::string variable = "$(v" + number + ")";
        // Group 2 sets v2 to 2, takes the even branch and then prints [2].
        return assign("v" + number, number) + oddOrEven(variable) + vars("[$str(" + variable + ")]") + kLine;
    };
    return {{numbered(groups, group)}, bracketed(groups)};
}

Workload loopTurns(int turns)
{
    const std::string count = std::to_string(turns);
    Workload workload{{function("same", returning("$(ARGS{0})"))
                       + loop("[1.." + count + "]", oddOrEven("$(item)") + "[$same($(item))]\n")},
                      bracketed(turns)};
    // Both limits are set to exactly the length of the list.
    workload.host.metadata = {{"vcx-max-esi-iteration-count", count}, {"vcx-esi-max-list-size", count}};
    return workload;
}

Workload queryKeys(int keys)
{
    // Key 2 enters the query as k2=2, and the page prints it as [2].
    return {
        {vars(numbered(keys, [](const std::string& number) { return "[$(QUERY_STRING{k" + number + "})]"; }))},
        bracketed(keys),
        {"/page.html?" + numbered(keys, [](const std::string& number) { return 'k' + number + '=' + number + '&'; })}};
}

Workload includes(int fragments)
{
    Workload workload{
        {numbered(fragments, [](const std::string& number) { return kLine + include("/f?n=" + number); })},
        bracketed(fragments)};
    // One answer serves all fragments, and prints the number from the query of its own request.
    workload.host.origin["/f"] = {vars("[$(QUERY_STRING{n})]")};
    workload.host.metadata = {{"vcx-esi-include-limit", std::to_string(fragments + 1)}};
    return workload;
}

Workload links(int count)
{
    const auto link = [](const std::string& number) { return "<li><a href=\"/item/" + number + "\">Blend</a></li>\n"; };
    Workload workload{{.body = numbered(count, link), .headers = {"Edge-Control: vcx=esi->ombrizer"}},
                      "//cdn.example.net/item/" + std::to_string(count)};
    // The pattern wants a scheme and host, which the links lack, so it can match only an address
    // that has been made absolute.
    workload.host.metadata = {
        {"vcx-ombrizer-tag-filter", R"(type="include" tags="a/href" regex="#^http://[^/]+/#//cdn.example.net/#")"}};
    return workload;
}

Workload stylesheet(int templates)
{
    const auto rule = [](const std::string& number) {
        return "<xsl:template match='e" + number + "'><p class='{@kind}'><xsl:if test='@n &gt; 0'>[<xsl:value-of "
            + "select='@n'/>]</xsl:if><xsl:apply-templates/></p></xsl:template>";
    };
    // Only the last template matches the page's single element. With 100 templates that is e100,
    // whose n of 100 passes the test and prints [100].
    Workload workload{
        {formatText(R"(<?xml-stylesheet type="text/xsl" href="/s.xsl"?><e%d n="%d"/>)", templates, templates)},
        bracketed(templates),
        {"/page.xml"}};
    workload.host.origin["/s.xsl"] = {"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                      + numbered(templates, rule) + "</xsl:stylesheet>"};
    return workload;
}

} // namespace bench
