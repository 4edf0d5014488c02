#include "processors/ombrizer/replacement.h"

#include "utils/text/ascii.h"

#include <utility>

std::optional<Replacement> compile_subst(std::string_view text)
{
    Replacement pieces;
    std::string run;
    const auto closeRun = [&] {
        if (!run.empty())
            pieces.push_back({.literal = std::exchange(run, {})});
    };

    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view next = text.substr(at + 1, 1);
        if (text[at] == '$' && !next.empty() && ascii::isDigit(next[0])) {
            closeRun();
            pieces.push_back({.group = text[++at] - '0'});
        } else if (text[at] == '\\') {
            closeRun();
            run = next;
            ++at;
        } else {
            run += text[at];
        }
        if (std::ssize(pieces) >= kMaxReplacementPieces)
            return std::nullopt;
    }
    closeRun();
    return pieces;
}
