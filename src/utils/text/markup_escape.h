#pragma once

#include <string>
#include <string_view>

/// Which quotes become entities, besides '&', '<' and '>'.
enum class EscapedQuotes { None, Double, Both };

/// `text` as it may stand in HTML or XML.
std::string escapeMarkup(std::string_view text, EscapedQuotes quotes);
