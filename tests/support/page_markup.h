/*
 * Declares builders that return ESI elements as strings, ready to be joined or nested into a test
 * page. Arguments are inserted as they stand, so callers must supply valid markup and attribute
 * values without double quotes.
 */
#pragma once

// Markup that test pages are made of.

#include "support/repeated.h"

#include <optional>
#include <string>
#include <string_view>

namespace pages {

std::string vars(std::string_view body);
std::string assign(std::string_view name, std::string_view value);
std::string include(std::string_view src, std::string_view otherAttributes = {});
std::string eval(std::string_view src);
std::string attempt(std::string_view body, std::optional<std::string_view> except = {});
std::string when(std::string_view test, std::string_view body, std::optional<std::string_view> otherwise = {});
std::string loop(std::string_view collection, std::string_view body);
std::string function(std::string_view name, std::string_view body);
std::string returning(std::string_view value);

} // namespace pages
