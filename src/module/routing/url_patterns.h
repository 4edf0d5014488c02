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

/// Patterns with commas between them. Blanks are part of a pattern.
class UrlPatternList {
public:
    explicit UrlPatternList(std::string_view list);

    bool matches(std::string_view uri) const;

private:
    std::vector<aregex_t> m_patterns;
};
