#pragma once

// Base64 with the standard alphabet of RFC 4648, padded, without line breaks.

#include <cstddef>
#include <string>
#include <string_view>

/// All of `data`; given a `size`, only as many whole groups as fit a buffer of that size together with a NUL.
std::string base64_encode_wlen_ts(std::string_view data, std::size_t size = std::string::npos);

/// Decodes `text` up to its first NUL. Characters outside the alphabet are skipped, each "=" costs its group of four
/// one byte wherever it stands, and a last group of fewer than four is dropped.
std::string base64_decode_wlen(std::string_view text);

// The same with results of less than 8 KB: longer input is cut silently.

std::string base64_encode_wlen(std::string_view data);
/// `text` up to its first NUL.
std::string base64_encode(std::string_view text);
std::string base64_decode(std::string_view text);
