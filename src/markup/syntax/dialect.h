#pragma once

namespace markup {

/// Whose reading of the markup applies. The second generation has `throw`, takes the body of `remove` as raw text,
/// binds `* / %` tighter than `+ -`, and lets `method`, `entity` and the header commands mix text and references.
enum class Dialect { FirstGeneration, SecondGeneration };

} // namespace markup
