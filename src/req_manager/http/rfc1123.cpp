#include "req_manager/http/rfc1123.h"

#include "utils/text/ascii.h"
#include "utils/text/format.h"

#include <array>

namespace {

constexpr std::array<const char*, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int kTmYearBase = 1900;
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2036;

/// Where a date form keeps its fields. The time is "hh:mm:ss".
struct Layout {
    std::size_t minLength;
    std::size_t day;
    std::size_t month;
    std::size_t year;
    std::size_t time;
};

constexpr Layout kRfc1123 = {20, 0, 3, 7, 12};  // 06 Nov 1994 08:49:37
constexpr Layout kRfc850 = {18, 0, 3, 7, 10};   // 06-Nov-94 08:49:37
constexpr Layout kAsctime = {24, 8, 4, 20, 11}; // Sun Nov  6 08:49:37 1994

/// Two digits, or padding and one digit. Other bytes give numbers that the range checks refuse, or not.
int twoDigitsAt(std::string_view text, std::size_t at)
{
    const int ones = text[at + 1] - '0';
    return ascii::isDigit(text[at]) ? (text[at] - '0') * 10 + ones : ones;
}

int monthAt(std::string_view text, std::size_t at)
{
    for (std::size_t month = 0; month < kMonthNames.size(); ++month) {
        if (ascii::startsWithIgnoreCase(text.substr(at), kMonthNames[month]))
            return static_cast<int>(month);
    }
    return 0;
}

int yearOf(std::string_view text, const Layout& layout)
{
    if (&layout == &kAsctime)
        return ascii::parseInt32(text.substr(layout.year)).value;
    const int first = twoDigitsAt(text, layout.year);
    if (&layout == &kRfc850)
        return first + (first < kFirstYear % 100 ? 2000 : 1900);
    return first * 100 + twoDigitsAt(text, layout.year + 2);
}

constexpr bool within(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

time_t readDate(std::string_view text, const Layout& layout)
{
    if (text.size() < layout.minLength)
        return kInvalidHttpDate;
    const int year = yearOf(text, layout);
    if (year > kLastYear)
        return kFarFutureHttpDate;
    if (year < kFirstYear)
        return kInvalidHttpDate;

    tm fields{};
    fields.tm_year = year - kTmYearBase;
    fields.tm_mon = monthAt(text, layout.month);
    fields.tm_mday = twoDigitsAt(text, layout.day);
    fields.tm_hour = twoDigitsAt(text, layout.time);
    fields.tm_min = twoDigitsAt(text, layout.time + 3);
    fields.tm_sec = twoDigitsAt(text, layout.time + 6);
    const bool valid = within(fields.tm_mday, 1, 31) && within(fields.tm_hour, 0, 23) && within(fields.tm_min, 0, 59)
        && within(fields.tm_sec, 0, 59);
    return valid ? timegm(&fields) : kInvalidHttpDate;
}

/// What follows the day name, its comma and the spaces. A one-digit day keeps the byte before it as padding.
std::string_view afterDayName(std::string_view text, std::size_t comma)
{
    const std::string_view date = ascii::trimLeft(text.substr(comma + 1), " ");
    const bool oneDigitDay = date.size() >= 2 && ascii::isDigit(date[0]) && !ascii::isDigit(date[1]);
    return text.substr(text.size() - date.size() - (oneDigitDay ? 1 : 0));
}

bool hasTwoDigitYear(std::string_view date)
{
    const std::size_t thirdDigit = kRfc850.year + 2;
    return date.find('-') != date.npos && date.size() > thirdDigit && !ascii::isDigit(date[thirdDigit]);
}

} // namespace

time_t tsi_parse_rfc1123(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == text.npos)
        return readDate(ascii::trimLeft(text, " "), kAsctime);
    const std::string_view date = afterDayName(text, comma);
    return readDate(date, hasTwoDigitYear(date) ? kRfc850 : kRfc1123);
}

std::string tsi_mkrfc1123(time_t time)
{
    tm fields{};
    if (!gmtime_r(&time, &fields))
        return {};
    return formatText("%s, %02d %s %4lld %02d:%02d:%02d GMT", kDayNames[fields.tm_wday], fields.tm_mday,
                      kMonthNames[fields.tm_mon], static_cast<long long>(fields.tm_year) + kTmYearBase, fields.tm_hour,
                      fields.tm_min, fields.tm_sec);
}
