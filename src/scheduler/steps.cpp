/*
 * Passes jobs between the factories. Each function finishes with the job before qEntryPut, since
 * from then on another worker may run and even delete it.
 */
#include "scheduler/steps.h"

#include "scheduler/async_thread_factory.h"
#include "scheduler/thread_factory.h"

int queueStep(ThreadState* job, Step step, void* arg1, void* arg2, void* arg3, int n)
{
    job->setNewCallback(step, arg1, arg2, arg3, n);
    pMainTF->qEntryPut(job);
    return kJobContinues;
}

int moveToSyncFactory(ThreadState* job, Step step, void* arg1, void* arg2, void* arg3, int n)
{
    chargeRunningStep(job);
    job->setNewCallback(step, arg1, arg2, arg3, n);
    pSyncTF->qEntryPut(job);
    return kJobContinues;
}

int returnToMainFactory(ThreadState* job, Step step, void* arg1, void* arg2, void* arg3, int n)
{
    // This must come before leaveSyncFactory, which clears the index that names the worker's usage
    // slot.
    pSyncTF->setUpdateUsage(job->getSyncThreadId(), job->updateRUsage());
    job->leaveSyncFactory();
    return queueStep(job, step, arg1, arg2, arg3, n);
}

void chargeRunningStep(ThreadState* job)
{
    pMainTF->setUpdateUsage(job->getQueueId(), job->updateCurrentRUsage());
}

int exitChainStart(ThreadState*, void*, void*, void*, int)
{
    return kJobFinished;
}
