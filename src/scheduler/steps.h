#pragma once

// How a step names its successor. Each function returns kJobContinues, so a step may end `return queueStep(...)`.

#include "scheduler/thread_state.h"

/// Queues the job on the main factory: behind what already waits for its worker, or on any worker if it is unbound.
/// Any thread may call; one that is not the job's worker must not touch the job afterwards.
int queueStep(ThreadState* job, Step step, void* arg1 = nullptr, void* arg2 = nullptr, void* arg3 = nullptr, int n = 0);

/// Ends the running step of a main worker: charges its CPU time, and continues the job on a synchronous worker,
/// where it may block. Neither the caller nor its worker touches the job afterwards.
int moveToSyncFactory(ThreadState* job, Step step, void* arg1 = nullptr, void* arg2 = nullptr, void* arg3 = nullptr,
                      int n = 0);

/// Ends the running step of a synchronous worker: charges its CPU time, and continues the job on its main worker.
int returnToMainFactory(ThreadState* job, Step step, void* arg1 = nullptr, void* arg2 = nullptr, void* arg3 = nullptr,
                        int n = 0);

/// Charges the running step of a main worker's job now, so that the worker does not look at the job's request when
/// the step returns. Call it before waking another thread that may go on with the request tree.
void chargeRunningStep(ThreadState* job);

/// The last step of a job.
int exitChainStart(ThreadState* job, void*, void*, void*, int);
