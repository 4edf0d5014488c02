#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xslt {

/// The hrefs, trimmed, in the data of an xml-stylesheet processing instruction; none when it has a type other than
/// "text/xsl".
std::vector<std::string> stylesheetHrefs(std::string_view data);

} // namespace xslt
