#pragma once

#include "workloads.h"

namespace bench {

/// Registers a benchmark that serves two workloads in turn, so that a busy machine slows both alike. Its counters are
/// the CPU seconds of a page of each, over all threads, and their ratio.
void compare(const std::string& name, Workload first, Workload second);

/// Starts the engine with every processor and runs what is registered. Gives the program's exit status, which is not
/// 0 if a page came out wrong.
int runComparisons(int argc, char** argv);

} // namespace bench
