#pragma once

#include <optional>
#include <string>

namespace markup {

struct PosixSearchResult {
    bool found = false;
    /// The C library's reason when the pattern did not compile or could not be run.
    std::optional<std::string> error;
};

/// A search by the legacy engine: extended POSIX syntax and no captures.
///
/// The C library has no step budget, and some short patterns make it spin, fill the memory or crash. So all but the
/// plainest searches are confined (see `callConfined`), and one that does not come back counts as a pattern too big.
PosixSearchResult posixSearch(const std::string& pattern, const std::string& subject, bool caseless);

} // namespace markup
