/*
 * Checks that HTTP dates in three notations are read as UTC and written back in one.
 */
#include "req_manager/http/rfc1123.h"

#include <gtest/gtest.h>

namespace {

constexpr time_t kExample = 784111777;

TEST(HttpDates, ReadsAllFormsAsUtc)
{
    // Five hours west of UTC, a reader that used local time would be off by 18000 seconds.
    setenv("TZ", "EST5", 1);
    tzset();
    // An unknown month counts as January, and the two-digit year 00 as 2000. The year 4294969290
    // is 2^32 + 1994, so a 32-bit overflow would pass for 1994.
    const std::pair<const char*, time_t> cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", kExample},
        {"Sun,6 nOV 1994 08:49:37", kExample},
        {"Sunday, 06-Nov-94 08:49:37 GMT", kExample},
        {"Sunday, 06-Nov-1994 08:49:37 GMT", kExample},
        {"  Sun Nov  6 08:49:37 1994", kExample},
        {"Thu, 01-Xyz-70 00:00:01 GMT", 1},
        {"Sat, 01-Jan-00 00:00:00 GMT", 946684800},
        {"Thu, 01-Jan-37 00:00:00 GMT", kFarFutureHttpDate},
        {"Sun Nov  6 08:49:37 4294969290", kFarFutureHttpDate},
        {"Wed, 31 Dec 1969 00:00:00 GMT", kInvalidHttpDate},
        {"Sun, 06 Nov 1994 24:49:37 GMT", kInvalidHttpDate},
        {"Sun, 06 Nov 1994 08:49:3", kInvalidHttpDate},
        {",-", kInvalidHttpDate},
        {"0", kInvalidHttpDate},
    };
    for (const auto& [text, time] : cases)
        EXPECT_EQ(tsi_parse_rfc1123(text), time) << text;
}

TEST(HttpDates, WritesRfc1123)
{
    EXPECT_EQ(tsi_mkrfc1123(kExample), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(tsi_mkrfc1123(-1), "Wed, 31 Dec 1969 23:59:59 GMT");
}

} // namespace
