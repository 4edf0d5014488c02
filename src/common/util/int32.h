#pragma once

// Pages and settings see 32-bit integers. These are the conversions and the arithmetic that keep them so.

#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

/// The nearest value that fits.
constexpr int32_t saturateToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, kInt32Min, kInt32Max));
}

/// The low 32 bits, read as signed. Compute in 64 bits and wrap: kInt32Min / -1 then gives kInt32Min.
constexpr int32_t wrapToInt32(int64_t value)
{
    return static_cast<int32_t>(value);
}
