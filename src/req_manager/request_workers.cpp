// How a request's steps are queued, and how it moves between the tree's worker and a synchronous one.

#include "common/util/invariant.h"
#include "req_manager/request_manager.h"
#include "server_core/semaphore.h"
#include "utils/debug_log.h"

#include <utility>

int RequestManager::extProcessRequest(ThreadState* state, void*, void*, void*, int)
{
    state->m_requestManager->processRequest();
    return kJobContinues;
}

int RequestManager::extNotifyParent(ThreadState* state, void*, void*, void*, int)
{
    DEBUG_DETAIL(REQMANAGER, "extNotifyParent(%s)\n", state->m_requestManager->name().c_str());
    state->m_requestManager->notifyParent();
    return kJobContinues;
}

int RequestManager::extSendTSIResponse(ThreadState* state, void*, void*, void*, int)
{
    DEBUG_DETAIL(REQMANAGER, "extSendTSIResponse()\n");
    state->m_requestManager->sendTSIResponse();
    return kJobContinues;
}

void RequestManager::queueOnTreeWorker(Step step)
{
    if (threadState().isOnSyncFactory())
        returnToMainFactory(m_place.state, step);
    else
        queueStep(m_place.state, step);
}

void RequestManager::runOnTreeWorker(const std::function<void()>& work)
{
    // While the synchronous worker waits, the caller can only be the tree's worker itself.
    if (!threadState().isOnSyncFactory() || isSynchronous())
        return work();
    waitForTreeWorker([&] {
        work();
        wakeWaitingThread();
    });
}

bool RequestManager::startChildSynch(const std::function<RequestManager*()>& create)
{
    FRAG_ASSERT(threadState().isOnSyncFactory() && !isSynchronous());
    bool started = false;
    waitForTreeWorker([&] {
        RequestManager* child = create();
        started = child != nullptr;
        if (child)
            startChild(*child);
        else
            wakeWaitingThread();
    });
    return started;
}

void RequestManager::waitForTreeWorker(std::function<void()> work)
{
    using Work = std::function<void()>;
    // The job has its own copy, as the waiting thread may be gone before `work` has returned.
    const Step runWork = [](ThreadState*, void* argument, void*, void*, int) {
        (*std::unique_ptr<Work>(static_cast<Work*>(argument)))();
        return kJobFinished;
    };
    Semaphore woken;
    m_waitingThread = &woken;
    queueStep(new ThreadState(threadState().getQueueId()), runWork, new Work(std::move(work)));
    woken.wait();
}

void RequestManager::wakeWaitingThread()
{
    std::exchange(m_waitingThread, nullptr)->post();
}
