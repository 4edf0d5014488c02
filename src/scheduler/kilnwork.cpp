/*
 * Turns the host's application-server callbacks into work for others, so that the calling thread
 * does little more than allocate and queue. Most entry points make a job bound to worker 0 whose
 * single step returns kJobFinished, at which the worker deletes the job. The two context-list
 * calls bypass the workers and append an item to the host's work queue instead.
 */
#include "scheduler/kilnwork.h"

#include "scheduler/job_factories.h"
#include "scheduler/steps.h"
#include "server_core/host_calls.h"
#include "server_core/work_queue.h"

#include <cstdlib>

namespace {

constexpr int kKilnworkWorker = 0;

void queueJob(Step step, void* arg1, void* arg2 = nullptr)
{
    // The job is bound at construction, so it waits behind worker 0's other jobs, and no two of
    // these run at once.
    queueStep(new ThreadState(kKilnworkWorker), step, arg1, arg2);
}

int extKilnworkUnregisterAuthTokenResponse(ThreadState*, void* token, void*, void*, int)
{
    std::free(token);
    return kJobFinished;
}

int extKilnworkKeysUpdateHelper(ThreadState*, void* first, void* second, void*, int)
{
    kilnworkProcessKeysUpdate(first, second);
    return kJobFinished;
}

} // namespace

void kilnworkExternalLog(int, std::string_view text)
{
    // The view may not outlive this call, so the job gets its own copy of the text.
    deleteOnWorker(std::make_unique<std::string>(text), kKilnworkWorker);
}

void kilnworkInitiateSelfSuspend(std::string_view reason, bool)
{
    deleteOnWorker(std::make_unique<std::string>(reason), kKilnworkWorker);
}

void kilnworkLoadSessionKeyResponse(KilnworkSessionKeyInfo* key)
{
    queueJob(exitChainStart, key);
}

void kilnworkUnregisterAuthTokenResponse(KilnworkAuthTokenInfo* token)
{
    queueJob(extKilnworkUnregisterAuthTokenResponse, token);
}

void kilnworkSetAuthTokenResponse(KilnworkAuthTokenInfo* token)
{
    queueJob(exitChainStart, token);
}

void kilnworkKeysUpdateHelper(void* first, void* second)
{
    queueJob(extKilnworkKeysUpdateHelper, first, second);
}

void kilnworkLoadMetadataCallback(void* context, _javaWebAppInfo* application)
{
    queueJob(exitChainStart, context, application);
}

ThreadState* get_kw_reqid_end(int, int)
{
    // Without a step the job must not be queued, because QEntry::runStep asserts that there is
    // one.
    return new ThreadState(kKilnworkWorker);
}

void processKilnworkContextListHelper(void* list, uint32_t length)
{
    appendCorvoWQ({.type = tsi_work_type::KilnworkContextList, .contextList = list, .contextListLength = length});
}

void processWKContextListHelper(void* list, uint32_t length)
{
    appendCorvoWQ({.type = tsi_work_type::WKContextList, .contextList = list, .contextListLength = length});
}
