/*
 * Pins down the nominal size and the shape of parsed trees without running them. Both tests go
 * through parse, which returns only the root; the second prints the tree and cuts the dump to an
 * outline.
 */
#include "esi/parser/esi_parser.h"
#include "esi/second_engine_test.h"
#include "esi/tree/dump_parse_tree.h"
#include "req_manager/diagnostics/tsi_debug.h"

#include <sstream>

namespace pages {
namespace {

using namespace VCX::ESI;

std::unique_ptr<const RootParseNode> parse(std::string page, std::optional<std::string> encoding = {})
{
    TsiDebug messages(nullptr);
    return parsePage(BufferStack(std::move(page)), std::move(encoding), messages).root;
}

TEST(Tree, CountsNominalSizes)
{
    // Each expected size is a sum that starts with the root's 68: any text adds 28, giving 96, and
    // the encoding "UTF-8" adds its 5 characters, giving 101.
    constexpr int kRoot = 68;
    EXPECT_EQ(parse("text of any length")->getCachedSize(), kRoot + 28);
    EXPECT_EQ(parse("text", "UTF-8")->getCachedSize(), kRoot + 5 + 28);
    EXPECT_EQ(parse(assign("v", "1 && 2"))->getCachedSize(), kRoot + 72 + 164);
    EXPECT_EQ(parse(attempt("<esi:throw/> only the first node counts"))->getCachedSize(), kRoot + 64 + 56);
    EXPECT_EQ(parse(R"(<esi:include src="a" ttl="30m"/>)")->getCachedSize(), kRoot + 104 + 3 + 60 + 60);
}

TEST(Tree, IsFlatWithItsFunctionsFirst)
{
    // The function stands late in the page but comes first in the tree, under the namespace. The
    // include with an alternative becomes two nested try statements around two includes.
    const auto root = parse("a" + vars(R"(b<esi:comment text="c"/>$(x))") + function("f", "dropped")
                            + R"(<esi:include src="s" alt="t" onerror="continue"/>)");
    std::ostringstream dump;
    dumpParseTree(dump, root.get());

    std::string outline;
    std::istringstream lines(dump.str());
    for (std::string line; std::getline(lines, line);) {
        // Keeps an expression only when it is a direct child of the root, and cuts each line at "
        // [" to drop the details; a line without that stays whole.
        if (line.find("Expression") == std::string::npos || line.starts_with("|   |---"))
            outline += line.substr(0, line.find(" [")) + '\n';
    }
    EXPECT_EQ(outline, R"(|---RootParseNode
|   |---Namespace
|   |   |---FunctionDefStatement
|   |---TextParseNode
|   |---TextParseNode
|   |---TextParseNode
|   |---IdentifierExpression
|   |---TryStatement
|   |   |---TryStatement
|   |   |   |---IncludeStatement
|   |   |   |---IncludeStatement
)");
}

} // namespace
} // namespace pages
