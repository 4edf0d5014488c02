/*
 * Times two workloads against each other and reports the CPU time of each with their ratio.
 * compare only registers a benchmark, and runComparisons runs what is registered by then, so the
 * calls must come in that order. measure checks both pages before it times them, and a wrong page
 * is remembered in everyPageWasRight, which decides the exit status.
 */
#include "comparison.h"

#include "esi/second_engine.h"
#include "processors/processors.h"
#include "req_manager/http/http_status.h"
#include "tsi/first_engine.h"
#include "xslt/xslt.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace bench {
namespace {

bool everyPageWasRight = true;

bool isServedRight(Workload& workload)
{
    const test::Response response = workload.host.serve(workload.page, workload.request);
    return response.status == HttpStatus::Ok && response.fault.empty()
        && response.body.find(workload.proof) != std::string::npos;
}

double cpuSecondsToServe(Workload& workload)
{
    const std::clock_t start = std::clock();
    // The response is dropped, because a check here would be timed as well.
    workload.host.serve(workload.page, workload.request);
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void measure(benchmark::State& state, Workload first, Workload second)
{
    // Twice, since the first time may fill a cache.
    if (!isServedRight(first) || !isServedRight(first) || !isServedRight(second) || !isServedRight(second)) {
        everyPageWasRight = false;
        return state.SkipWithError("a page came out wrong");
    }
    double firstSeconds = 0;
    double secondSeconds = 0;
    while (state.KeepRunning()) {
        firstSeconds += cpuSecondsToServe(first);
        secondSeconds += cpuSecondsToServe(second);
    }
    // The sum is divided by the number of turns: 0.6 seconds over 200 turns give 0.003.
    state.counters["first"] = {firstSeconds, benchmark::Counter::kAvgIterations};
    state.counters["second"] = {secondSeconds, benchmark::Counter::kAvgIterations};
    // Both sums cover the same turns, so their ratio needs no averaging.
    state.counters["second/first"] = secondSeconds / firstSeconds;
}

} // namespace

void compare(const std::string& name, Workload first, Workload second)
{
    benchmark::RegisterBenchmark(name.c_str(), measure, first, second)
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond);
}

int runComparisons(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so whatever is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    registerFirstEngine();
    registerSecondEngine();
    registerProcessors();
    test::startEngine();
    initializeXslt();
    benchmark::RunSpecifiedBenchmarks();
    return everyPageWasRight ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace bench
