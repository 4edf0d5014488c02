#pragma once

#include "markup/builtins/builtin_services.h"
#include "pyemul/dint.h"

namespace markup::builtins {

constexpr int32_t kDefaultRandomLimit = 100'000'000;

/// A number from 0 toward `limit`, which is never reached. It is also stored as the variable `LAST_RAND`.
Ref<DInt> drawRandom(int32_t limit, BuiltInServices& services);

/// The variable `LAST_RAND`, or `whenUnset`.
Ref<DObject> lastRandom(const Ref<DObject>& whenUnset, BuiltInServices& services);

} // namespace markup::builtins
