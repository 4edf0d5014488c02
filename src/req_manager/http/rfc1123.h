#pragma once

// HTTP dates. All of them are UTC, whatever the time zone of the process.

#include <ctime>
#include <string>
#include <string_view>

/// What `tsi_parse_rfc1123` gives for a text that is no date.
constexpr time_t kInvalidHttpDate = -1;

/// What `tsi_parse_rfc1123` gives for any date after 2036.
constexpr time_t kFarFutureHttpDate = 2147483647;

/// Reads the RFC 1123, RFC 850 and asctime forms. An unknown month is January.
time_t tsi_parse_rfc1123(std::string_view text);

/// "Thu, 01 Jan 1970 00:00:00 GMT"; empty for a time beyond the calendar.
std::string tsi_mkrfc1123(time_t time);
