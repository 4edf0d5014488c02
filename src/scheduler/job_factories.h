#pragma once

// How the host starts work in the engine: it makes a job with a factory and hands it over with do_tsi_work.
// Until then the job is the caller's. Any thread may call.

#include "scheduler/thread_state.h"

/// Gives the job its record, if there is one, and queues it on the main factory. The record is in the job's
/// m_icapInfo when the step runs, and the step's first argument points to it. A new top-level request is bound to
/// the worker that vcx-assigned-thread names; a fetch's job keeps its own.
void do_tsi_work(ThreadState* job, std::unique_ptr<icapInfo> record = nullptr);

/// Deletes a job that will not be queued.
void put_tsi_state(ThreadState* job);

void tsi_set_corvo_state(ThreadState* job, gs* connection);

/// The job of a new top-level request.
ThreadState* get_tsi_state(gs* connection);

/// A job that deletes `object` on the worker `queueId`.
template <typename T>
ThreadState* get_delete_state(std::unique_ptr<T> object, int queueId = kUnbound)
{
    const Step deleteObject = [](ThreadState*, void*, void*, void* doomed, int) {
        delete static_cast<T*>(doomed);
        return kJobFinished;
    };
    auto* job = new ThreadState(deleteObject, nullptr, nullptr, object.release());
    job->setQueueId(queueId);
    return job;
}

/// Whether there are workers to queue jobs for.
bool isRuntimeRunning();

/// Has a worker delete `object`: the worker `queueId` after the jobs that wait for it, or any one.
/// Without workers the object is deleted at once.
template <typename T>
void deleteOnWorker(std::unique_ptr<T> object, int queueId = kUnbound)
{
    if (object && isRuntimeRunning())
        do_tsi_work(get_delete_state(std::move(object), queueId));
}

/// The same for a buffer, on the worker of `job` if there is one. The host deletes no buffer itself.
void delBufferStack(std::unique_ptr<BufferStack> buffer, const ThreadState* job = nullptr);

/// Releases a record: its buffers go to delBufferStack.
void freeTsiInfo(std::unique_ptr<icapInfo> record, const ThreadState* job);
/// The same, after handing its SSL reference back to the host. A job does this with its own record when it dies.
void freeTsiInfoInTsi(std::unique_ptr<icapInfo> record, const ThreadState* job);
