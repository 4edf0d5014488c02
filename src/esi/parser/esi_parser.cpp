/*
 * Parses a page into a syntax tree and, if that is accepted, builds the statement tree from it.
 */
#include "esi/parser/esi_parser.h"

#include "esi/parser/statement_builder.h"
#include "markup/syntax/parsed_page.h"

namespace VCX::ESI {

ParseOutcome parsePage(const BufferStack& page, std::optional<std::string> originEncoding, TsiDebug& messages)
{
    const markup::ParsedPage parsed(page, markup::Dialect::SecondGeneration, messages);
    ParseOutcome outcome;
    // Taken before the result is checked, so a rejected page still reports its features.
    outcome.features.add(parsed.constructs());
    if (parsed.result() != markup::ParseResult::Accepted)
        return outcome;

    auto root = std::make_unique<RootParseNode>(std::move(originEncoding));
    // If the build fails, the incomplete tree is dropped with `root`.
    if (StatementBuilder(parsed, *root).buildPage())
        outcome.root = std::move(root);
    return outcome;
}

} // namespace VCX::ESI
