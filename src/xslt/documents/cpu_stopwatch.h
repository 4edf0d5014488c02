#pragma once

#include "scheduler/thread_state.h"

/// Measures the CPU time of the process, in the milliseconds that the timing messages show.
class CpuStopwatch {
public:
    double elapsed() const { return static_cast<double>(ThreadState::getRUsageLong() - m_start); }

private:
    long m_start = ThreadState::getRUsageLong();
};
