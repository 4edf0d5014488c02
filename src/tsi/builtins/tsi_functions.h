#pragma once

#include "markup/builtins/builtin_services.h"

#include <string_view>

/// The first engine's built-in function of that name, or null. Any thread may ask; there is nothing to set up.
/// The functions check the number of their arguments. Pass `Py_None` for an argument that has no value.
markup::BuiltInFunction findTsiFunction(std::string_view name);
