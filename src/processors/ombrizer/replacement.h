#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One piece of a rule's replacement: a group of the match, or else a literal text.
struct subst_t_def {
    std::optional<int> group;
    std::string literal;
};

using Replacement = std::vector<subst_t_def>;

constexpr int kMaxReplacementPieces = 100;

/// "$0" to "$9" stand for the match and its groups; a backslash makes the next character literal and begins a new
/// piece. Nothing when the pieces reach the maximum before the text's last literal run.
std::optional<Replacement> compile_subst(std::string_view text);
