/*
 * Lets stylesheets read variables of the request. The functions differ mainly in the variable they
 * name; a shared helper asks the host for it and converts the answer, and the table gives names,
 * argument counts and error messages.
 */
#include "utils/text/ascii.h"
#include "xslt/engine/strings.h"
#include "xslt/functions/string_function.h"

namespace xslt {
namespace {

/// The whole variable, or with an argument the entry of that key.
std::u16string variable(std::string_view name, Arguments arguments, TransformHost& host)
{
    // Stays without a value when there is no argument. An empty argument still counts as a key.
    std::optional<std::string> key;
    if (!arguments.empty())
        key = toUtf8(arguments[0]);
    // The value is cut at its first NUL before the conversion.
    return toUtf16(ascii::upToNul(host.readVariable(name, key)));
}

std::u16string geo(Arguments arguments, TransformHost& host)
{
    return variable("GEO", arguments, host);
}

std::u16string http(Arguments arguments, TransformHost& host)
{
    // Here the argument names the variable itself and is no key, so the helper gets an empty
    // argument list.
    return variable(toUtf8(arguments[0]), {}, host);
}

std::u16string queryString(Arguments arguments, TransformHost& host)
{
    return variable("QUERY_STRING", arguments, host);
}

std::u16string cookie(Arguments arguments, TransformHost& host)
{
    return variable("HTTP_COOKIE", arguments, host);
}

std::u16string userAgent(Arguments arguments, TransformHost& host)
{
    return variable("HTTP_USER_AGENT", arguments, host);
}

constexpr StringFunction kFunctions[] = {
    {u"geo", 0, 1, geo, u"The Geo function takes zero/one argument!"},
    {u"http", 1, 1, http, u"http() takes one argument!"},
    {u"query-string", 0, 1, queryString, u"query-string() takes one/no argument!"},
    {u"cookie", 0, 1, cookie, u"cookie() takes one/no argument!"},
    {u"user-agent", 0, 1, userAgent, u"user-agent() takes one/no argument!"},
};

} // namespace

std::span<const StringFunction> requestFunctions()
{
    return kFunctions;
}

} // namespace xslt
