#pragma once

#include "scheduler/q_entry.h"
#include "server_core/icap_info.h"
#include "utils/allocators/pooled_object.h"

#include <atomic>
#include <chrono>
#include <memory>

class HttpHeaders;
class HttpParser;
class RequestManager;

/// What jobs need of the request layer, which lies above them. Start-up wires it in (RuntimeOptions).
struct RequestHooks {
    /// The first step of a top-level request.
    Step parseRequest = nullptr;
    /// The job of the root of the request's tree.
    ThreadState* (*rootJobOf)(const RequestManager& request) = nullptr;
    /// Reports the CPU time since the last report: `request.preReportFlits(request.calculateFlits(true))`.
    void (*preReportCpuFlits)(RequestManager& request) = nullptr;
};

/// For start-up, before there are workers.
void setRequestHooks(const RequestHooks& hooks);
const RequestHooks& requestHooks();

/// The job that carries one request through all its steps, with what those steps share. Housekeeping jobs are
/// ThreadStates without a request.
///
/// A job is made with `new` (it comes from a pool). Once queued it belongs to the workers, one at a time, and the
/// one whose step returns kJobFinished deletes it.
class ThreadState final : public QEntry, public VCX::PooledObject<ThreadState> {
public:
    explicit ThreadState(int queueId = kUnbound);
    explicit ThreadState(Step step, void* arg1 = nullptr, void* arg2 = nullptr, void* arg3 = nullptr);
    ~ThreadState() override;

    /// Not owned. Clear it when the request is deleted: the worker follows it after every step, to charge the root.
    RequestManager* m_requestManager = nullptr;
    gs* m_connection = nullptr; ///< Not owned; null for a fragment's job.
    std::unique_ptr<icapInfo> m_icapInfo;

    // Owned. They are shared_ptrs so that they can be freed where their types are unknown; assign unique_ptrs.
    std::shared_ptr<HttpHeaders> m_reqHeaders;
    std::shared_ptr<HttpHeaders> m_respHeaders;
    std::shared_ptr<HttpParser> m_reqParser;
    std::shared_ptr<HttpParser> m_respParser;

    static constexpr int kNoSyncThread = -1;
    /// The index of the synchronous worker that is running the job, else kNoSyncThread.
    int getSyncThreadId() const { return m_syncThreadId; }
    bool isOnSyncFactory() const { return m_syncThreadId != kNoSyncThread; }
    /// For that worker, before it hands the job on: afterwards the job may be gone.
    void leaveSyncFactory() { m_syncThreadId = kNoSyncThread; }

    /// For the dispatch loops: starts the job's clock and runs its step.
    int run(int syncThreadId);

    // CPU accounting, in milliseconds of the whole process. Every step of a request tree is charged to its root.

    /// The process's CPU time, at most a millisecond old. Cheap enough to call in a loop.
    static long getRUsageLong();

    long getCpuUsage() const { return m_cpuUsage; }
    long getCpuSinceFlitReport() const { return m_cpuSinceFlitReport; }

    /// Charges this job, and pre-reports its request's load when enough has come together.
    void incUsageAndPrecalculateFlits(long milliseconds);
    /// Charges the running step's time so far to the root, and returns it. The step's clock goes on.
    long updateCurrentRUsage();
    /// Charges the running step's time so far to this job, and returns it.
    long updateRUsage();
    /// Moves what a child's job has been charged up to the root.
    void resetRUsage();
    /// What the root has been charged, with `running` plus this job's running step; 0 without a request.
    long getTotalTime(bool running) const;
    /// Whether that has reached vcx-max-esi-time-limit.
    bool cpuUsageExceeded(bool running) const;
    /// The same, but false until the running step has lasted a while. Cheap enough to ask at every operation.
    bool cpuUsageExceededInLongStep() const;

    /// The job of the root request; null without a request.
    ThreadState* rootJob() const;

private:
    int m_syncThreadId = kNoSyncThread;
    long m_stepStart = 0;
    std::chrono::nanoseconds m_stepBegan{}; ///< By the wall clock.
    std::atomic<long> m_cpuUsage = 0;
    std::atomic<long> m_cpuSinceFlitReport = 0;
};

/// The time on a 700 MHz reference processor; unchanged while the host has not measured its own.
long scaledCpuTime(long milliseconds, double cyclesPerMicrosecond = 0);
