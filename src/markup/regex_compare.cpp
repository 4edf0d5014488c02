/*
 * Decides one `matches` or `has` test and reports what went wrong with it. `regExCompare` cuts
 * both texts at their first NUL, escapes a literal pattern, and passes the test to the POSIX
 * search or to PCRE. The PCRE path takes its compiled pattern from a cache owned by the thread;
 * the POSIX path hands over the pattern text on every call. A bad pattern becomes a warning and no
 * match, while multibyte text that the legacy engine may not take becomes an error and a refusal.
 */
#include "markup/regex_compare.h"

#include "markup/messages.h"
#include "markup/posix_regex.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"
#include "utils/text/regex.h"
#include "utils/text/utf8.h"

#include <functional>
#include <map>
#include <string>

namespace markup {

namespace {

using Outcome = RegexResult::Outcome;

// `]` and `}` are absent because they stand for themselves once their opening partners are
// escaped.
constexpr std::string_view kSpecialCharacters = "^.[$()|*+?{\\";

/// The patterns that one thread has compiled. Clients can choose patterns, so a full cache starts afresh.
class PatternCache {
public:
    /// Valid until the next call.
    const Regex& compiled(std::string_view pattern, RegexOptions options)
    {
        // The same text compiles differently under each pair of options, so each pair has its own
        // map; the two booleans serve as indexes 0 and 1.
        Patterns& patterns = m_byOptions[options.caseless][options.utf8];
        if (const auto found = patterns.find(pattern); found != patterns.end())
            return found->second;
        // The check comes before the insertion, so the total may pass the limit by one pattern. At
        // 44 bytes a pattern costs 300: the 437th brings the total to 131100, above 131072, and
        // the next new one empties all four maps and the total. `patterns` still refers to its
        // map, which is now empty.
        if (m_cost > kMaxCost)
            *this = {};
        m_cost += kCostPerPattern + pattern.size();
        // A pattern that does not compile is stored as well, so its error is at hand when the
        // pattern comes again.
        return patterns.try_emplace(std::string(pattern), pattern, options).first->second;
    }

private:
    // A pattern costs its length and a fixed amount.
    static constexpr std::size_t kCostPerPattern = 256;
    static constexpr std::size_t kMaxCost = 128 << 10;

    using Patterns = std::map<std::string, Regex, std::less<>>;

    // Indexed by caseless, then by utf8.
    Patterns m_byOptions[2][2];
    std::size_t m_cost = 0;
};

// Puts a backslash before each special character, so that `a.b*` becomes `a\.b\*` and matches just
// that text.
std::string EscapeChars(std::string_view text, bool utf8)
{
    if (utf8)
        return VCX::Utils::utf8_escape_chars(text, kSpecialCharacters);
    std::string escaped;
    for (const char c : text) {
        if (ascii::isOneOf(c, kSpecialCharacters))
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

void reportBadPattern(const RegexTest& test, const std::string& reason, TsiDebug& debug)
{
    debug.addMsg(TsiDebug::Section::Eval, TsiDebug::Severity::Warning, Message::kBadRegex, test.line,
                 FORMAT_VIEW(test.pattern), reason.c_str());
}

RegexResult refuseMultibyte(const RegexTest& test, TsiDebug& debug)
{
    debug.addMsg(TsiDebug::Section::Eval, TsiDebug::Severity::Error, Message::kMultibyteRegex, test.line);
    return {.outcome = Outcome::Refused, .legacyEngine = true};
}

// An error is reported, but the outcome still follows `found`, which is false unless the search
// sets it.
RegexResult regexLegacyPosix(const RegexTest& test, TsiDebug& debug)
{
    const std::string pattern(test.pattern);
    const PosixSearchResult search = posixSearch(pattern, std::string(test.subject), test.caseless);
    if (search.error) {
        DEBUG_VERBOSE(TSIPROCESSOR, "CONTAINS: Invalid regular expression '%s': %s\n", pattern.c_str(),
                      search.error->c_str());
        reportBadPattern(test, *search.error, debug);
    }
    return {.outcome = search.found ? Outcome::Match : Outcome::NoMatch, .legacyEngine = true};
}

RegexResult regexPCRE(const RegexTest& test, TsiDebug& debug)
{
    // One cache per thread needs no lock, and no other thread can empty it while `regex` is in
    // use.
    static thread_local PatternCache cache;

    const Regex& regex = cache.compiled(test.pattern, {.caseless = test.caseless, .utf8 = test.utf8});
    if (!regex) {
        reportBadPattern(test, regex.error(), debug);
        // The default result: no match, no captures, and not the legacy engine.
        return {};
    }
    const RegexMatch match = om_pcre_exec(regex, test.subject, 0, getMetadata(Metadata::MaxRegexLoops));
    RegexResult result{match ? Outcome::Match : Outcome::NoMatch};
    // Group 0 is the whole match: `(a+)-(b+)` on `aa-b` gives `aa-b`, `aa` and `b`.
    for (int group = 0; group < match.count; ++group)
        result.captures.push_back(DString::newDString(*om_pcre_substring(test.subject, match, group)));
    return result;
}

} // namespace

RegexResult regExCompare(const RegexTest& given, Dialect dialect, TsiDebug& debug)
{
    using VCX::Utils::is_multibyte_string;

    RegexTest test = given;
    // Cut before anything else, so that bytes after a NUL can neither cause a refusal nor reach an
    // engine.
    test.subject = ascii::upToNul(test.subject);
    test.pattern = ascii::upToNul(test.pattern);

    const bool legacy = isMetadataOn(Metadata::LegacyRegexEngine);
    if (legacy && test.utf8 && dialect == Dialect::SecondGeneration
        && (is_multibyte_string(test.subject) || is_multibyte_string(test.pattern))) {
        DEBUG_VERBOSE(TSIPROCESSOR, "ERROR: Cannot process regex with multibyte data '%.*s' or '%.*s'",
                      FORMAT_VIEW(test.subject), FORMAT_VIEW(test.pattern));
        return refuseMultibyte(test, debug);
    }

    DEBUG_VERBOSE(TSIPROCESSOR, "regExCompare: comparing %.*s to %.*s\n", FORMAT_VIEW(test.pattern),
                  FORMAT_VIEW(test.subject));
    // Declared outside the `if` because `test.pattern` becomes a view of it and must stay valid
    // during the search.
    std::string escapedPattern;
    if (test.literal)
        test.pattern = escapedPattern = EscapeChars(test.pattern, test.utf8);
    RegexResult result = legacy ? regexLegacyPosix(test, debug) : regexPCRE(test, debug);

    // The first generation is refused after the search, so a bad pattern has already added its
    // warning by then. The second generation is refused before the search.
    if (legacy && test.utf8 && dialect == Dialect::FirstGeneration) {
        DEBUG_VERBOSE(TSIPROCESSOR, "ERROR: Cannot process regex with multibyte data using legacy regex engine");
        result = refuseMultibyte(test, debug);
    }
    DEBUG_VERBOSE(TSIPROCESSOR, "regExCompare: return value %d\n", static_cast<int>(result.outcome));
    return result;
}

} // namespace markup
