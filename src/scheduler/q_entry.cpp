/*
 * Stores a job's next step with its arguments and later calls the step with them; both setting and
 * running assert that the step is not null.
 */
#include "scheduler/q_entry.h"

#include "common/util/invariant.h"

void QEntry::setNewCallback(Step step, void* arg1, void* arg2, void* arg3, int n)
{
    FRAG_ASSERT(step != nullptr);
    m_step = step;
    m_arg1 = arg1;
    m_arg2 = arg2;
    m_arg3 = arg3;
    m_n = n;
}

void QEntry::reset()
{
    m_step = nullptr;
    m_arg1 = m_arg2 = m_arg3 = nullptr;
    m_n = 0;
    m_queueId = kUnbound;
}

int QEntry::runStep(ThreadState* job) const
{
    FRAG_ASSERT(m_step != nullptr);
    return m_step(job, m_arg1, m_arg2, m_arg3, m_n);
}
