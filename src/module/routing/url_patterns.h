#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A URL pattern in which '*' stands for any text.
class aregex_t {
public:
    enum class Case { Sensitive, Ignored };

    explicit aregex_t(std::string_view pattern, Case mode = Case::Sensitive);

    bool is_string_match(std::string_view uri) const;

private:
    bool matchesAsWritten(std::string_view uri) const;

    Case m_case;
    std::vector<std::string> m_parts; ///< The texts around the stars, empty ones included.
};

enum class UrlVerdict { Excluded = -1, Unlisted = 0, Included = 1 };

/// The URLs that one list of patterns takes in and another keeps out.
class includeurls_handle_t {
public:
    /// Each list has commas between its patterns. Blanks are part of a pattern.
    includeurls_handle_t(std::string_view includes, std::string_view excludes);

    /// Exclusion wins.
    UrlVerdict includeurls_test(std::string_view uri) const;

private:
    std::vector<aregex_t> m_includes;
    std::vector<aregex_t> m_excludes;
};
