#pragma once

#include <cstdint>
#include <functional>
#include <optional>

/// Runs `work` in a short-lived copy of this process, with a second of CPU time and 256 MiB of new memory, and waits
/// for its result. It is for library code that cannot be interrupted and that hostile input can make spin or crash.
///
/// Nothing when the work crashed or ran out of time, or when no process could be made. The copy has only the calling
/// thread and no open files: `work` may allocate, but must take no other lock, and whatever it changes is lost.
/// A call costs a few milliseconds.
std::optional<uint8_t> callConfined(const std::function<uint8_t()>& work);

/// The CPU time that all such calls have taken, which the process's own clock leaves out.
long confinedCpuMilliseconds();
