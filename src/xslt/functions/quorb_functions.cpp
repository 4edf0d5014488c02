/*
 * Implements extension functions that escape text and format times, and lists them in a table with
 * their names, argument counts and error messages. The functions share one signature and index
 * their arguments unchecked, so they rely on the caller to enforce the counts in the table. Two
 * routes format dates: one fills a `struct tm` for the C library, the other goes through an ICU
 * instant.
 */
#include "utils/text/ascii.h"
#include "xslt/engine/strings.h"
#include "xslt/functions/string_function.h"

#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>

#include <ctime>
#include <initializer_list>
#include <memory>

namespace xslt {
namespace {

constexpr std::size_t kStrftimeBufferSize = 1024;
constexpr std::size_t kMaxLocaleName = 31;
constexpr std::u16string_view kIsoPattern = u"yyyy-MM-dd'T'HH:mm:ss";

bool isUnreserved(char16_t unit)
{
    const char c = static_cast<char>(unit);
    // The range test is needed because the cast keeps only the low byte: U+0141 would otherwise
    // pass as `A`.
    return unit < 128 && (ascii::isAlnum(c) || ascii::isOneOf(c, "-_.!~*'()"));
}

// Needs a value below 256, as each half indexes the 16 digits: 0xE9 splits into 14 and 9 and gives
// `%E9`.
void appendEscape(std::u16string& text, unsigned byte)
{
    constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";
    text += {u'%', kHexDigits[byte / 16], kHexDigits[byte % 16]};
}

// It escapes the bytes of UTF-16 units, not UTF-8: pages rely on that.
std::u16string encodeUri(Arguments arguments, TransformHost&)
{
    std::u16string result;
    for (const char16_t unit : arguments[0]) {
        if (isUnreserved(unit)) {
            result += unit;
            continue;
        }
        // Units up to 0xFF give one escape and larger ones two, high byte first: U+00E9 becomes
        // `%E9`, and U+20AC becomes `%20%AC`.
        if (unit > 0xFF)
            appendEscape(result, unit >> 8);
        appendEscape(result, unit & 0xFF);
    }
    return result;
}

struct TimeField {
    int* value;
    int origin; ///< The number that `struct tm` holds as 0.
};

/// Reads numbers into the fields for as long as `separator` follows one.
void readFields(std::string_view text, char separator, std::initializer_list<TimeField> fields)
{
    // For `2024-03-05T10:20` with the date fields, the year becomes 124, the month 2 and the day
    // 5, and the `T` ends the loop. Fields not reached keep their value. The origin is subtracted
    // in 64 bits, because the smallest 32-bit number less 1900 would overflow.
    for (const TimeField& field : fields) {
        const ascii::ParsedInt number = ascii::parseInt32(text);
        *field.value = saturateToInt32(int64_t{number.value} - field.origin);
        text.remove_prefix(number.length);
        if (!text.starts_with(separator))
            return;
        text.remove_prefix(1);
    }
}

std::u16string formatWithStrftime(Arguments arguments, TransformHost&)
{
    const std::string format = toUtf8(arguments[0]);
    const std::string dateTime = toUtf8(arguments[1]);
    if (format.size() >= kStrftimeBufferSize || dateTime.size() >= kStrftimeBufferSize)
        return {};

    std::tm time{};
    readFields(dateTime, '-', {{&time.tm_year, 1900}, {&time.tm_mon, 1}, {&time.tm_mday, 0}});
    // Without a `T` the time stays at midnight.
    if (const std::size_t mark = dateTime.find('T'); mark != std::string::npos)
        readFields(dateTime.substr(mark + 1), ':', {{&time.tm_hour, 0}, {&time.tm_min, 0}, {&time.tm_sec, 0}});
    // Called for its effect on `time`: it brings fields into range and fills in the weekday and
    // the day of the year, which formats such as `%A` and `%j` read. It works in UTC, so no local
    // offset shifts the hour.
    timegm(&time);

    char text[kStrftimeBufferSize];
    // When the result does not fit, `strftime` returns 0 and leaves the array undefined. The
    // length of 0 then makes the text empty.
    return toUtf16({text, std::strftime(text, sizeof text, format.c_str(), &time)});
}

icu::UnicodeString toIcu(std::u16string_view text)
{
    return {text.data(), static_cast<int32_t>(text.size())};
}

/// Empty when ICU finds fault with the pattern.
std::u16string formatInstant(UDate instant, std::u16string_view pattern, const icu::Locale& locale,
                             const icu::TimeZone& zone)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(toIcu(pattern), locale, status);
    if (U_FAILURE(status))
        return {};
    format.setTimeZone(zone);
    icu::UnicodeString text;
    // The cast selects the overload of the base class that takes an instant and reports errors
    // through `status`. The null pointer means that no field positions are wanted.
    static_cast<icu::DateFormat&>(format).format(instant, text, nullptr, status);
    return U_FAILURE(status) ? u"" : std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

/// The start of 1970 when the text is no time.
UDate parseIsoTime(std::u16string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(toIcu(kIsoPattern), icu::Locale::getUS(), status);
    if (U_FAILURE(status))
        return 0;
    // Parsing and `formatDate` both use GMT, so the clock time comes through unchanged: `10:00:00`
    // is written as 10:00 again.
    format.setTimeZone(*icu::TimeZone::getGMT());
    icu::ParsePosition position(0);
    return format.parse(toIcu(text), position);
}

std::u16string formatDate(Arguments arguments, TransformHost&)
{
    const std::string named = arguments.size() > 2 ? toUtf8(arguments[2]) : "en";
    // The third argument is optional, and a name of more than 31 bytes falls back to English.
    const icu::Locale locale(named.size() <= kMaxLocaleName ? named.c_str() : "en");
    return formatInstant(parseIsoTime(arguments[1]), arguments[0], locale, *icu::TimeZone::getGMT());
}

std::u16string currentTime(Arguments arguments, TransformHost&)
{
    // ICU hands ownership of the zone to the caller. For a name it does not know it returns a zone
    // that behaves like GMT, not null.
    const std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(toIcu(arguments.empty() ? u"GMT" : arguments[0])));
    return formatInstant(icu::Calendar::getNow(), kIsoPattern, icu::Locale::getUS(), *zone);
}

constexpr StringFunction kFunctions[] = {
    {u"encode-uri", 1, 1, encodeUri, u"The QuorbExtension function encode-uri() accepts one argument"},
    {u"strftime", 2, 2, formatWithStrftime,
     u"The QuorbExtension function strftime() accepts two or three arguments: strftime(format_string, xs_datetime)"},
    {u"format-date", 2, 3, formatDate,
     u"The QuorbExtension function format-date() accepts two or three arguments: "
     u"format-date(icu_format, time, locale)"},
    {u"current-time", 0, 1, currentTime,
     u"The QuorbExtension function current-time() accepts zero or one argument: current-time([timezone])"},
};

} // namespace

std::span<const StringFunction> quorbFunctions()
{
    return kFunctions;
}

} // namespace xslt
