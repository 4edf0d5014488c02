#include "req_manager/limits/load_units.h"

#include "common/util/int32.h"

namespace {

int32_t truncated(double value)
{
    return static_cast<int32_t>(std::clamp<double>(value, kInt32Min, kInt32Max));
}

} // namespace

int32_t cpuFlits(long cpuMilliseconds, int32_t percent, int32_t capacity)
{
    constexpr double kFlitsPerCapacitySecond = 8.0;
    const int32_t weighted = truncated(static_cast<double>(cpuMilliseconds) * (percent / 100.0));
    return truncated(weighted / 1000.0 * capacity * kFlitsPerCapacitySecond);
}
