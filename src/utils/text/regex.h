#pragma once

// Perl-compatible regular expressions whose matches are bounded by a budget of steps.
//
//     const Regex regex(pattern, {.caseless = true});
//     if (!regex)
//         return report(regex.error());
//     if (const RegexMatch match = om_pcre_exec(regex, subject, 0, budget))
//         use(om_pcre_substring(subject, match, 1));

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

/// A step is one item of the pattern tried at one place. A setting of -1 converts to this.
constexpr uint32_t kUnlimitedRegexBudget = UINT32_MAX;

struct RegexOptions {
    bool caseless = false;
    bool utf8 = false;
};

/// A compiled pattern. Several threads may match with one at a time.
class Regex {
public:
    /// An unknown escape, and a hyphen beside a class escape as in `[\w-.]`, stand for themselves.
    explicit Regex(std::string_view pattern, RegexOptions options = {});

    /// False when the pattern did not compile; `error` then has the library's reason, and nothing matches.
    explicit operator bool() const { return m_code != nullptr; }
    const std::string& error() const { return m_error; }

private:
    friend class RegexSearch;

    /// Returns the library's error code, 0 for success.
    int compile(std::string_view pattern, uint32_t flags);

    std::unique_ptr<pcre2_real_code_8, void (*)(pcre2_real_code_8*)> m_code;
    std::string m_error;
    bool m_utf8;
    /// False for a pattern that is too large to carry a callout at every item.
    bool m_countsSteps = true;
};

/// The outcome of one search. A spent budget and malformed UTF-8 in the subject both count as no match.
struct RegexMatch {
    static constexpr int kNoMatch = -1;
    static constexpr int kMaxGroups = 10;

    /// Byte offsets into the subject; -1 for a group that took no part.
    struct Group {
        int begin = -1;
        int end = -1;

        std::string_view in(std::string_view subject) const
        {
            return begin < 0 ? std::string_view() : subject.substr(begin, end - begin);
        }
    };

    /// One more than the number of the highest group that took part; 0 for a match in which that is beyond `groups`,
    /// all of which are then valid; negative for no match.
    int count = kNoMatch;
    /// The whole match, then groups 1 to 9.
    std::array<Group, kMaxGroups> groups;

    explicit operator bool() const { return count >= 0; }
};

/// Repeated searches of one subject, which is checked for UTF-8 only once. Borrows the pattern and the subject.
class RegexSearch {
public:
    RegexSearch(const Regex& regex, std::string_view subject);

    /// The first match at or after byte `start` that takes no more than `budget` steps over all the places tried.
    RegexMatch find(std::size_t start, uint32_t budget);

private:
    int run(std::size_t start, uint32_t steps);

    const Regex& m_regex;
    std::string_view m_subject;
    bool m_subjectIsValid = false;
    std::unique_ptr<pcre2_real_match_data_8, void (*)(pcre2_real_match_data_8*)> m_data;
    std::unique_ptr<pcre2_real_match_context_8, void (*)(pcre2_real_match_context_8*)> m_context;
};

/// One search; see `RegexSearch::find`.
RegexMatch om_pcre_exec(const Regex& regex, std::string_view subject, std::size_t start, uint32_t budget);

/// Group `index` of a match, 0 being all of it: "" for a group that took no part, nothing from `match.count` on.
std::optional<std::string_view> om_pcre_substring(std::string_view subject, const RegexMatch& match, int index);
