#pragma once

#include <chrono>
#include <ctime>

inline std::chrono::nanoseconds readClock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Monotonic time, right to within a few milliseconds, and several times cheaper than `steady_clock`.
inline std::chrono::nanoseconds coarseTime()
{
    return readClock(CLOCK_MONOTONIC_COARSE);
}
