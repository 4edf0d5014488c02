#pragma once

#include <cstdint>

/// The load units (flits) of so much CPU time, weighted by `percent`, on a host of that capacity. Saturates.
int32_t cpuFlits(long cpuMilliseconds, int32_t percent, int32_t capacity);
