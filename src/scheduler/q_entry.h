#pragma once

#include <cstdint>

class ThreadState;

/// One step of a job. It gets the job and the arguments it was queued with, and returns kJobContinues or
/// kJobFinished (any result but 0 counts as that).
using Step = int (*)(ThreadState* job, void* arg1, void* arg2, void* arg3, int n);

/// The step has queued the job again, handed it to the host, or left it with someone who will queue it.
constexpr int kJobContinues = 0;
/// The worker deletes the job.
constexpr int kJobFinished = -1;

/// The queue id of a job that any worker may take.
constexpr int kUnbound = -1;

/// Numbers that travel in a step's pointer arguments.
inline void* toArgument(intptr_t number)
{
    return reinterpret_cast<void*>(number);
}
inline int fromArgument(const void* argument)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(argument));
}

/// What a dispatch queue needs of a job: its next step, the worker it is bound to, and a link.
class QEntry {
public:
    explicit QEntry(int queueId)
        : m_queueId(queueId)
    {
    }
    virtual ~QEntry() = default;
    QEntry(const QEntry&) = delete;
    QEntry& operator=(const QEntry&) = delete;

    void setNewCallback(Step step, void* arg1 = nullptr, void* arg2 = nullptr, void* arg3 = nullptr, int n = 0);
    Step getCallback() const { return m_step; }
    void setFirstArgument(void* arg1) { m_arg1 = arg1; }

    /// The worker of the main factory that runs the job, or kUnbound. The first worker to run a job binds it.
    int getQueueId() const { return m_queueId; }
    void setQueueId(int queueId) { m_queueId = queueId; }

    /// The next time it is queued, the job lets pass every job that is not deferred, later ones too.
    void defer() { m_deferred = true; }

    /// Forgets step, arguments and worker.
    void reset();

protected:
    int runStep(ThreadState* job) const;

private:
    friend class DispatchQ;

    QEntry* m_next = nullptr;
    bool m_deferred = false;
    int m_queueId;
    Step m_step = nullptr;
    void* m_arg1 = nullptr;
    void* m_arg2 = nullptr;
    void* m_arg3 = nullptr;
    int m_n = 0;
};
