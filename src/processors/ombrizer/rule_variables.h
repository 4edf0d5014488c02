#pragma once

#include <string>
#include <string_view>

class RewriteRun;
class TsiNameSpace;

/// A rule's pattern or replacement with each "$(NAME)" and "$(NAME{key})" replaced by the variable's text, unescaped.
/// "$$(" stands for "$(". A reference that is left open is reported and dropped. `variables` may be null.
std::string filterString(const TsiNameSpace* variables, std::string_view text, RewriteRun& run);
