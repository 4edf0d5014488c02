#pragma once

#include "markup/syntax/dialect.h"
#include "pyemul/dstring.h"

#include <string_view>
#include <vector>

class TsiDebug;

namespace markup {

/// The variable in which a match leaves its captures.
constexpr std::string_view kMatchesVariable = "MATCHES";

/// One use of `matches`, `matches_i` or `has_i`. Both texts end at their first NUL.
struct RegexTest {
    std::string_view subject;
    std::string_view pattern;
    bool caseless = false;
    bool literal = false; ///< The pattern is plain text, to be escaped.
    bool utf8 = false;    ///< The page is not single-byte.
    int line = 0;         ///< For messages.
};

struct RegexResult {
    enum class Outcome {
        Match,
        NoMatch, ///< Also a spent step budget, invalid UTF-8, and a bad pattern, which adds [2012].
        Refused, ///< The legacy engine cannot take multibyte text; adds [2024]. The caller fails the page.
    };

    Outcome outcome = Outcome::NoMatch;
    /// The test ran on the legacy POSIX engine, which captures nothing and has no bearing on `MATCHES`.
    bool legacyEngine = false;
    /// The whole match, then the groups up to the last that took part; none when that would be more than ten.
    std::vector<Ref<DString>> captures;

    bool matched() const { return outcome == Outcome::Match; }
};

/// Searches the subject for the pattern, with the engine and the step budget that metadata selects. The legacy engine
/// refuses every UTF-8 page of the first generation, but only non-ASCII text of the second.
/// Each thread keeps the patterns that it has compiled.
RegexResult regExCompare(const RegexTest& given, Dialect dialect, TsiDebug& debug);

} // namespace markup
