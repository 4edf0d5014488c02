#pragma once

#include <string_view>

/// The reason phrases of HTTP status codes.
struct httpStatus {
    /// Empty for a code that has no phrase, whatever its value.
    static std::string_view getString(int code);
};
