#pragma once

#include <regex.h>

#include <string>

namespace markup {

/// A pattern of the legacy engine: extended POSIX syntax, no captures, no step budget.
class PosixRegex {
public:
    /// A pattern that would cost the C library unbounded memory or stack is refused as too big.
    PosixRegex(const std::string& pattern, bool caseless);
    PosixRegex(const PosixRegex&) = delete;
    PosixRegex& operator=(const PosixRegex&) = delete;
    ~PosixRegex();

    /// False when the pattern did not compile; `error` then has the library's reason.
    explicit operator bool() const { return m_status == 0; }
    std::string error() const;

    /// The pattern must have compiled.
    bool matches(const std::string& subject) const;

private:
    regex_t m_compiled{};
    int m_status;
};

} // namespace markup
