#include "markup/posix_regex.h"

#include "utils/ascii.h"
#include "utils/split.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace markup {

namespace {

constexpr std::size_t kErrorBufferSize = 256;

// `regcomp` writes every counted repetition out, then takes stack in proportion to the operators and memory in
// proportion to their square. A plain character weighs 1.
constexpr int64_t kOperatorWeight = 32;
constexpr int64_t kMaxWeight = 2048 * kOperatorWeight;

/// The larger count of "m,n}...", and at least 1.
int64_t repetitionsOf(std::string_view interval)
{
    const SplitText counts = splitAtFirst(splitAtFirst(interval, '}').before, ',');
    return std::max({ascii::parseInt32(counts.before).value, ascii::parseInt32(counts.after.value_or("")).value, 1});
}

/// The offset of the ']' that closes the set opened at `open`, or the pattern's size.
std::size_t endOfSet(std::string_view pattern, std::size_t open)
{
    const std::size_t firstMember = open + (pattern.substr(open + 1).starts_with('^') ? 2 : 1);
    std::size_t at = firstMember;
    for (; at < pattern.size() && (pattern[at] != ']' || at == firstMember); ++at) {
        const std::string_view opening = pattern.substr(at, 2);
        if (opening == "[:" || opening == "[." || opening == "[=")
            at = std::min(pattern.find(std::string{opening.back(), ']'}, at + 2), pattern.size()) + 1;
    }
    return std::min(at, pattern.size());
}

bool isTooBig(std::string_view pattern)
{
    int64_t total = 0;
    int64_t atomStart = 0; // The total before the atom that a quantifier would repeat.
    std::vector<int64_t> groupStarts;
    const auto repeatAtom = [&](int64_t times) { total = atomStart + (total - atomStart + kOperatorWeight) * times; };

    for (std::size_t at = 0; at < pattern.size() && total <= kMaxWeight; ++at) {
        const char c = pattern[at];
        if (c == '(') {
            groupStarts.push_back(std::exchange(total, total + kOperatorWeight));
        } else if (c == ')' && !groupStarts.empty()) {
            atomStart = groupStarts.back();
            groupStarts.pop_back();
        } else if (c == '*' || c == '?' || c == '+') {
            repeatAtom(c == '+' ? 2 : 1);
        } else if (c == '{') {
            repeatAtom(repetitionsOf(pattern.substr(at + 1)));
            at = std::min(pattern.find('}', at), pattern.size());
        } else {
            atomStart = std::exchange(total, total + (c == '|' || c == '^' || c == '$' ? kOperatorWeight : 1));
            at = c == '[' ? endOfSet(pattern, at) : at + (c == '\\');
        }
    }
    return total > kMaxWeight;
}

} // namespace

PosixRegex::PosixRegex(const std::string& pattern, bool caseless)
    : m_status(isTooBig(pattern)
                   ? REG_ESIZE
                   : regcomp(&m_compiled, pattern.c_str(), REG_EXTENDED | REG_NOSUB | (caseless ? REG_ICASE : 0)))
{
}

PosixRegex::~PosixRegex()
{
    if (*this)
        regfree(&m_compiled);
}

std::string PosixRegex::error() const
{
    char text[kErrorBufferSize];
    regerror(m_status, &m_compiled, text, sizeof text);
    return text;
}

bool PosixRegex::matches(const std::string& subject) const
{
    return regexec(&m_compiled, subject.c_str(), 0, nullptr, 0) == 0;
}

} // namespace markup
