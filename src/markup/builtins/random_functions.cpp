/*
 * Draws random numbers and keeps the latest in a page variable, where `lastRandom` finds it.
 */
#include "markup/builtins/random_functions.h"

#include <cstdlib>

namespace markup::builtins {

namespace {

constexpr std::string_view kLastRandVariable = "LAST_RAND";

} // namespace

Ref<DInt> drawRandom(int32_t limit, BuiltInServices& services)
{
    // Multiplies in 64 bits to avoid overflow; dividing by `RAND_MAX` + 1 keeps a positive `limit`
    // itself out of reach.
    Ref<DInt> number = DInt::newDInt(int64_t{std::rand()} * limit / (int64_t{RAND_MAX} + 1));
    services.setVariable(kLastRandVariable, number.get());
    return number;
}

Ref<DObject> lastRandom(const Ref<DObject>& whenUnset, BuiltInServices& services)
{
    Ref<DObject> number = services.lookupVariable(kLastRandVariable);
    return number ? number : whenUnset;
}

} // namespace markup::builtins
