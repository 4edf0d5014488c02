#pragma once

#include "markup/builtins/builtin_services.h"

#include <string_view>

namespace VCX::ESI {

class ESIFeatures;

/// A row of the second engine's table of built-in functions.
struct ESIBuiltIn;

/// The row of that name, or null. Rows are constant, so a tree may keep the pointer.
const ESIBuiltIn* findESIBuiltIn(std::string_view name);

/// Records the function's use in `features` and calls it, as `markup::BuiltInFunction` describes. Surplus arguments
/// are ignored, and a null one counts as missing. A result of `Py_None` is passed on as it is.
Ref<DObject> callESIBuiltIn(const ESIBuiltIn& builtIn, markup::Arguments arguments, markup::BuiltInServices& services,
                            ESIFeatures& features);

} // namespace VCX::ESI
