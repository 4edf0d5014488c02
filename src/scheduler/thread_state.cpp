/*
 * Runs a job's steps and accounts for the CPU time of its request tree. run() notes the process's
 * CPU reading as a step begins; the update functions subtract it from a later reading and charge
 * the difference to the root's job or to this one. What a child's job has gathered moves up to the
 * root when its next step starts. The totals are atomic because several workers can charge the
 * same root.
 */
#include "scheduler/thread_state.h"

#include "scheduler/job_factories.h"
#include "server_core/metadata.h"
#include "utils/system/clock.h"
#include "utils/system/confined_call.h"

#include <sys/resource.h>

#include <chrono>

namespace {

RequestHooks installedHooks;

long readProcessCpuMilliseconds()
{
    rusage usage{};
    // Microseconds are added before the division, so the two remainders are not cut off
    // separately: 1.7 s of user and 0.6 s of system time give 1000 + 1300 = 2300 ms.
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000 + confinedCpuMilliseconds();
}

} // namespace

void setRequestHooks(const RequestHooks& hooks)
{
    installedHooks = hooks;
}

const RequestHooks& requestHooks()
{
    return installedHooks;
}

ThreadState::ThreadState(int queueId)
    : QEntry(queueId)
{
}

ThreadState::ThreadState(Step step, void* arg1, void* arg2, void* arg3)
    : QEntry(kUnbound)
{
    setNewCallback(step, arg1, arg2, arg3);
}

ThreadState::~ThreadState()
{
    freeTsiInfoInTsi(std::move(m_icapInfo), this);
}

int ThreadState::run(int syncThreadId)
{
    m_syncThreadId = syncThreadId;
    resetRUsage();
    m_stepStart = getRUsageLong();
    m_stepBegan = coarseTime();
    return runStep(this);
}

ThreadState* ThreadState::rootJob() const
{
    return m_requestManager ? installedHooks.rootJobOf(*m_requestManager) : nullptr;
}

long ThreadState::getRUsageLong()
{
    // The CPU clock costs a system call that visits every thread, and a page takes hundreds of steps;
    // the wall clock costs none.
    using namespace std::chrono;
    thread_local steady_clock::time_point staleAt;
    thread_local long reading = 0;
    // A thread's first call finds staleAt at the clock's epoch and so takes a reading. Calls
    // within the next millisecond return that same number.
    if (const auto now = steady_clock::now(); now >= staleAt) {
        staleAt = now + 1ms;
        reading = readProcessCpuMilliseconds();
    }
    return reading;
}

void ThreadState::incUsageAndPrecalculateFlits(long milliseconds)
{
    m_cpuUsage += milliseconds;
    const long sinceReport = m_cpuSinceFlitReport += milliseconds;
    if (m_requestManager && sinceReport > getMetadata(Metadata::PrereportFlitThreshold)) {
        installedHooks.preReportCpuFlits(*m_requestManager);
        m_cpuSinceFlitReport = 0;
    }
}

long ThreadState::updateCurrentRUsage()
{
    // m_stepStart stays as it is, so a second call in the same step would charge the time from its
    // beginning again. Hence the worker skips its own charge once the usage slot is set.
    const long elapsed = getRUsageLong() - m_stepStart;
    if (elapsed != 0 && m_requestManager)
        rootJob()->incUsageAndPrecalculateFlits(elapsed);
    return elapsed;
}

long ThreadState::updateRUsage()
{
    const long elapsed = getRUsageLong() - m_stepStart;
    if (elapsed != 0)
        incUsageAndPrecalculateFlits(elapsed);
    return elapsed;
}

void ThreadState::resetRUsage()
{
    if (m_cpuUsage == 0)
        return;
    // The root is left out because its time is already in place, and adding it again would count
    // it twice towards the next flit report. The exchange takes the amount and zeroes it at once,
    // so a charge from another thread is not lost in between.
    if (ThreadState* root = rootJob(); root && root != this)
        root->incUsageAndPrecalculateFlits(m_cpuUsage.exchange(0));
}

long ThreadState::getTotalTime(bool running) const
{
    const ThreadState* root = rootJob();
    return root ? root->m_cpuUsage + (running ? getRUsageLong() - m_stepStart : 0) : 0;
}

bool ThreadState::cpuUsageExceeded(bool running) const
{
    return m_requestManager && scaledCpuTime(getTotalTime(running)) >= getMetadata(Metadata::MaxEsiTimeLimit);
}

bool ThreadState::cpuUsageExceededInLongStep() const
{
    constexpr long kLongStepMilliseconds = 50;
    // The cheap wall clock rules out short steps first. A step that has lasted 80 ms while the
    // process used only 10 ms of CPU passes this test but fails the next.
    if (coarseTime() - m_stepBegan <= std::chrono::milliseconds(kLongStepMilliseconds))
        return false;
    return getRUsageLong() - m_stepStart > kLongStepMilliseconds && cpuUsageExceeded(/* running */ true);
}

long scaledCpuTime(long milliseconds, double cyclesPerMicrosecond)
{
    constexpr double kReferenceMegahertz = 700;
    // At 1400 cycles per microsecond, 10 ms become 1400 * 10 / 700 = 20 ms. The default of 0
    // leaves the time unscaled.
    if (cyclesPerMicrosecond > 1.0)
        return static_cast<long>(cyclesPerMicrosecond * static_cast<double>(milliseconds) / kReferenceMegahertz);
    return milliseconds;
}
