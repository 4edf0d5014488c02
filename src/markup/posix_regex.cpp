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

/// Estimates what a pattern would cost the C library, from its items in order.
class PatternWeight {
public:
    bool tooHeavy() const { return m_total > kMaxWeight; }

    void addAtom(int64_t weight) { m_atomStart = std::exchange(m_total, m_total + weight); }

    void addBackReference()
    {
        addAtom(1);
        m_lastBackReference = m_atomStart;
    }

    void openGroup()
    {
        addAtom(kOperatorWeight);
        m_groupStarts.push_back(m_atomStart);
    }

    void closeGroup()
    {
        if (m_groupStarts.empty())
            return addAtom(1);
        m_atomStart = m_groupStarts.back();
        m_groupStarts.pop_back();
    }

    void repeatAtom(int64_t times)
    {
        const int64_t atom = m_total - m_atomStart;
        // `regexec` can recurse for ever on a repeated group of back-references.
        const bool endless = atom > 1 && m_lastBackReference >= m_atomStart;
        m_total = endless ? kMaxWeight + 1 : m_atomStart + (atom + kOperatorWeight) * times;
    }

private:
    // Places in the pattern are told by the weight of what precedes them.
    int64_t m_total = 0;
    int64_t m_atomStart = 0;
    int64_t m_lastBackReference = -1;
    std::vector<int64_t> m_groupStarts;
};

bool isTooBig(std::string_view pattern)
{
    PatternWeight weight;
    for (std::size_t at = 0; at < pattern.size() && !weight.tooHeavy(); ++at) {
        switch (pattern[at]) {
        case '(': weight.openGroup(); break;
        case ')': weight.closeGroup(); break;
        case '*':
        case '?': weight.repeatAtom(1); break;
        case '+': weight.repeatAtom(2); break;
        case '|':
        case '^':
        case '$': weight.addAtom(kOperatorWeight); break;
        case '{':
            weight.repeatAtom(repetitionsOf(pattern.substr(at + 1)));
            at = std::min(pattern.find('}', at), pattern.size());
            break;
        case '[':
            weight.addAtom(1);
            at = endOfSet(pattern, at);
            break;
        case '\\':
            if (++at < pattern.size() && ascii::isDigit(pattern[at]))
                weight.addBackReference();
            else
                weight.addAtom(1);
            break;
        default: weight.addAtom(1);
        }
    }
    return weight.tooHeavy();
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
