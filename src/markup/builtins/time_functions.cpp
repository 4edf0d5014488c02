/*
 * Gives the current time and formats times as GMT dates, keeping no state but one locale object.
 */
#include "markup/builtins/time_functions.h"

#include "req_manager/http/rfc1123.h"

#include <clocale>
#include <ctime>
#include <string>

namespace markup::builtins {

namespace {

constexpr std::size_t kDateBufferSize = 512;

} // namespace

Ref<DInt> currentTime()
{
    return DInt::newDInt(std::time(nullptr));
}

Ref<DString> httpTime(int32_t time)
{
    return DString::newDString(tsi_mkrfc1123(time));
}

Ref<DString> formatTime(int32_t time, std::string_view format)
{
    // Created on the first call and kept for the life of the process, so dates do not depend on
    // the global locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);

    const std::time_t seconds = time;
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char date[kDateBufferSize];
    // The format is copied because a view need not end in a null byte. A result that does not fit
    // gives size 0, so the buffer's contents go unused.
    const std::size_t size = strftime_l(date, sizeof date, std::string(format).c_str(), &fields, cLocale);
    return DString::newDString({date, size});
}

} // namespace markup::builtins
