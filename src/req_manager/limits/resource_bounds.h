#pragma once

#include <array>
#include <cstddef>

/// The limit that a page has run into.
enum class ResourceBound { None, CpuUsage, MemoryUsage, LoopDetected, IncludeLimit, RecursionLimit };

constexpr std::array<const char*, 6> resourceBounds = {
    "", "CPU USAGE", "MEMORY USAGE", "LOOP DETECTED", "INCLUDE LIMIT", "RECURSION LIMIT",
};

constexpr const char* resourceBoundName(ResourceBound bound)
{
    return resourceBounds[static_cast<std::size_t>(bound)];
}
