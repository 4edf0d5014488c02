/*
 * Compiles patterns with PCRE2 and runs searches whose cost is bounded. The constructor has a
 * callout planted at every item of the pattern, and during a match each callout charges one step
 * and the bytes advanced to a `Budget`. `find` passes its arguments to `run`, which sets the
 * limits afresh for each call, and then copies the library's offsets into a plain `RegexMatch`.
 * Match data, context and the record of a valid subject belong to the `RegexSearch` and are
 * reused, so one search object must not be shared by threads, while the compiled pattern can be.
 */
#include "utils/text/regex.h"

#include "common/util/invariant.h"
#include "utils/text/ascii.h"
#include "utils/text/utf8.h"

// Must stand before the include, since the header uses it to map the unsuffixed names to the 8-bit
// library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

namespace {

constexpr uint32_t kLibraryMatchLimit = 10'000'000;

/// A single step such as `a*+` may run over the whole subject, so a budget also bounds the bytes run over.
constexpr uint64_t kBytesPerStep = 4096;
// A share that grows with the subject: 100 steps on 10,000 bytes allow 100 * 4096 + 10,000 * 64 =
// 1,049,600 bytes.
constexpr uint64_t kPassesOverSubject = 64;

/// Each place to backtrack to holds a copy of every group, so a budget also bounds the memory: a kibibyte for each
/// step.
constexpr uint32_t kSmallestHeapKiB = 64 * 1024;

struct Budget {
    uint32_t steps;
    uint64_t bytes;
    std::size_t position;
};

// Called by the library during a match. A negative result abandons the whole search, where a
// positive one would only make it backtrack, so a spent budget comes out as an ordinary no match.
int chargeStep(pcre2_callout_block* callout, void* data)
{
    Budget& budget = *static_cast<Budget*>(data);
    const std::size_t position = callout->current_position;
    // Moving back costs no bytes, but running forward again is charged again: from 10 to 50, back
    // to 10 and again to 50 costs 80.
    const std::size_t advanced = position > budget.position ? position - budget.position : 0;
    // Tested before the subtraction, as both counts are unsigned and would wrap. A budget of 3
    // lets three callouts pass and stops at the fourth.
    if (budget.steps == 0 || budget.bytes < advanced)
        return PCRE2_ERROR_NOMATCH;
    budget = {budget.steps - 1, budget.bytes - advanced, position};
    return 0;
}

PCRE2_SPTR codeUnits(std::string_view text)
{
    // An empty view may hold a null pointer, so the library gets an empty literal instead.
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

/// The length of the `\w`, `\p{..}` or `[:name:]` with which `text` begins, else 0.
std::size_t classEscapeLength(std::string_view text)
{
    constexpr std::size_t kLongestName = 64;
    // The search starts at 2 to pass the opening, and the cut to 64 bytes keeps an unclosed one
    // from scanning the rest of the pattern each time. In `\p{Lu}` the brace is found at 5, giving
    // 6.
    const auto through = [&](std::string_view closing) {
        const std::size_t at = text.substr(0, kLongestName).find(closing, 2);
        return at == text.npos ? 0 : at + closing.size();
    };
    if (text.starts_with("[:"))
        return through(":]");
    if (text.starts_with("\\p{") || text.starts_with("\\P{"))
        return through("}");
    const bool isClass = text.size() > 1 && text[0] == '\\' && ascii::isOneOf(text[1], "dDsSwWhHvV");
    return isClass ? 2 : 0;
}

/// Outside a character class the added backslash changes nothing, so classes need not be tracked.
std::string escapeHyphensBesideClasses(std::string_view pattern)
{
    std::string escaped;
    for (bool afterClass = false; !pattern.empty();) {
        // Covers a hyphen on either side of a class: `[\w-.]` becomes `[\w\-.]`, and `[.-\d]`
        // becomes `[.\-\d]`.
        if (pattern[0] == '-' && (afterClass || classEscapeLength(pattern.substr(1)) > 0))
            escaped += '\\';
        const std::size_t classLength = classEscapeLength(pattern);
        afterClass = classLength > 0;
        // An escape is taken as a pair, so the second backslash of `\\w` does not start a class
        // and `\-` is not escaped twice. A lone backslash at the end gives one byte, so the loop
        // still advances.
        const std::string_view item = pattern.substr(0, afterClass ? classLength : pattern[0] == '\\' ? 2 : 1);
        escaped += item;
        pattern.remove_prefix(item.size());
    }
    return escaped;
}

std::string errorText(int code)
{
    PCRE2_UCHAR text[256];
    pcre2_get_error_message(code, text, sizeof text);
    return reinterpret_cast<const char*>(text);
}

int toOffset(PCRE2_SIZE offset)
{
    return offset == PCRE2_UNSET ? -1 : static_cast<int>(offset);
}

} // namespace

Regex::Regex(std::string_view pattern, RegexOptions options)
    : m_code(nullptr, pcre2_code_free)
    , m_utf8(options.utf8)
{
    // A repeat that the library made possessive would run over the subject again and again for one step each time.
    // `\C` could leave a search in the middle of a character.
    const uint32_t flags = PCRE2_NO_AUTO_POSSESS | (options.caseless ? PCRE2_CASELESS : 0)
        | (options.utf8 ? PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C : PCRE2_NEVER_UTF);

    // Declared out here because `pattern` may point into it when the third attempt compiles.
    std::string mended;
    int error = compile(pattern, flags | PCRE2_AUTO_CALLOUT);
    // Only a pattern refused for this reason is rewritten; one that the library accepts is
    // compiled as written.
    if (error == PCRE2_ERROR_CLASS_INVALID_RANGE) {
        pattern = mended = escapeHyphensBesideClasses(pattern);
        error = compile(pattern, flags | PCRE2_AUTO_CALLOUT);
    }
    if (error == PCRE2_ERROR_PATTERN_TOO_LARGE) {
        // Without callouts `chargeStep` is never called, so `run` hands the budget to the
        // library's own match limit.
        m_countsSteps = false;
        error = compile(pattern, flags);
    }
    if (error != 0)
        m_error = errorText(error);
}

int Regex::compile(std::string_view pattern, uint32_t flags)
{
    const std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> context(
        pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    FRAG_ASSERT(context);
    pcre2_set_compile_extra_options(context.get(), PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);

    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code.reset(pcre2_compile(codeUnits(pattern), pattern.size(), flags, &error, &errorOffset, context.get()));
    // Success is judged by the pointer, since the error variable has a meaning only after a
    // failure.
    return m_code ? 0 : error;
}

RegexSearch::RegexSearch(const Regex& regex, std::string_view subject)
    : m_regex(regex)
    , m_subject(subject)
    , m_data(pcre2_match_data_create(RegexMatch::kMaxGroups, nullptr), pcre2_match_data_free)
    , m_context(pcre2_match_context_create(nullptr), pcre2_match_context_free)
{
    FRAG_ASSERT(m_data && m_context);
}

RegexMatch RegexSearch::find(std::size_t start, uint32_t budget)
{
    RegexMatch match;
    // An uncompiled pattern or a budget of 0 never reaches the library.
    const int result = m_regex && budget > 0 ? run(start, budget) : RegexMatch::kNoMatch;
    if (result < 0)
        return match;

    match.count = result;
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(m_data.get());
    // The library returns 0 when more groups took part than the ten pairs can hold, and has then
    // filled all ten. Otherwise groups from `result` on keep their -1.
    for (int group = 0; group < (result == 0 ? RegexMatch::kMaxGroups : result); ++group)
        match.groups[group] = {toOffset(offsets[2 * group]), toOffset(offsets[2 * group + 1])};
    return match;
}

int RegexSearch::run(std::size_t start, uint32_t steps)
{
    // Once the library's check is switched off, a start inside a character would be undefined
    // behaviour. A start beyond the end is left to the library, which reports an error.
    if (m_regex.m_utf8 && start < m_subject.size() && VCX::Utils::isUtf8TrailByte(m_subject[start]))
        return RegexMatch::kNoMatch;

    const bool limited = steps != kUnlimitedRegexBudget;
    Budget budget{steps, steps * kBytesPerStep + m_subject.size() * kPassesOverSubject, start};
    // The context outlives this call but `budget` does not, so the pointer has to be replaced on
    // every run.
    pcre2_set_callout(m_context.get(), limited ? chargeStep : nullptr, &budget);
    pcre2_set_match_limit(m_context.get(), limited && !m_regex.m_countsSteps ? steps : kLibraryMatchLimit);
    pcre2_set_heap_limit(m_context.get(), std::max(steps, kSmallestHeapKiB));

    const int result = pcre2_match(m_regex.m_code.get(), codeUnits(m_subject), m_subject.size(), start,
                                   m_subjectIsValid ? PCRE2_NO_UTF_CHECK : 0, m_data.get(), m_context.get());
    // A search from a later offset may leave earlier bytes unchecked, so it proves nothing about
    // the whole subject. Malformed UTF-8 gives a code below `PCRE2_ERROR_NOMATCH`.
    if (start == 0 && result >= PCRE2_ERROR_NOMATCH)
        m_subjectIsValid = true;
    return result;
}

RegexMatch om_pcre_exec(const Regex& regex, std::string_view subject, std::size_t start, uint32_t budget)
{
    return RegexSearch(regex, subject).find(start, budget);
}

std::optional<std::string_view> om_pcre_substring(std::string_view subject, const RegexMatch& match, int index)
{
    // With a `count` of 0 even index 0 gives nothing; the offsets must then be read from `groups`.
    if (index < 0 || index >= match.count)
        return std::nullopt;
    return match.groups[index].in(subject);
}
