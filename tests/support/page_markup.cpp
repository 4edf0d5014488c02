/*
 * Builds ESI markup from strings for the test pages. The public functions go through element for
 * tags with a body and attribute for name and value pairs, and their results can be nested as
 * bodies of one another. Nothing is escaped, so a double quote within a value ends the attribute
 * early.
 */
#include "support/page_markup.h"

#include "utils/text/format.h"

namespace pages {
namespace {

// The attributes must begin with their own space, as attribute() ensures; an empty view gives a
// plain "<esi:vars>".
std::string element(std::string_view name, std::string_view attributes, std::string_view body)
{
    std::string text = formatText("<esi:%.*s%.*s>", FORMAT_VIEW(name), FORMAT_VIEW(attributes));
    // Appending keeps a body with null bytes whole, where a "%.*s" would stop at the first.
    return text.append(body).append("</esi:").append(name).append(">");
}

std::string attribute(std::string_view name, std::string_view value)
{
    return formatText(R"( %.*s="%.*s")", FORMAT_VIEW(name), FORMAT_VIEW(value));
}

} // namespace

std::string vars(std::string_view body)
{
    return element("vars", "", body);
}

std::string assign(std::string_view name, std::string_view value)
{
    return "<esi:assign" + attribute("name", name) + attribute("value", value) + "/>";
}

std::string include(std::string_view src, std::string_view otherAttributes)
{
    return "<esi:include" + attribute("src", src) + " " + std::string(otherAttributes) + "/>";
}

std::string eval(std::string_view src)
{
    return "<esi:eval" + attribute("src", src) + attribute("vcx", "none") + "/>";
}

std::string attempt(std::string_view body, std::optional<std::string_view> except)
{
    // An absent except part leaves the element out, whereas an empty one still writes
    // "<esi:except></esi:except>".
    return element("try", "", element("attempt", "", body) + (except ? element("except", "", *except) : ""));
}

std::string when(std::string_view test, std::string_view body, std::optional<std::string_view> otherwise)
{
    // The result is a complete choose element with one when branch, so calls cannot be chained
    // into several branches of the same choose.
    return element("choose", "",
                   element("when", attribute("test", test), body)
                       + (otherwise ? element("otherwise", "", *otherwise) : ""));
}

std::string loop(std::string_view collection, std::string_view body)
{
    return element("foreach", attribute("collection", collection), body);
}

std::string function(std::string_view name, std::string_view body)
{
    return element("function", attribute("name", name), body);
}

std::string returning(std::string_view value)
{
    return "<esi:return" + attribute("value", value) + "/>";
}

} // namespace pages
