/*
 * Wraps upkeep of a running engine in jobs, so that it happens on a worker between two other jobs.
 * makeJob packs a step with its arguments and its worker; the `get_` functions return such a job
 * unqueued, while updateAsyncThreadFactoryTsiConfig queues its own. Configurations are replaced by
 * the thread that reads them, which spares them a lock. Code that uses the factory pointers needs
 * a running runtime.
 */
#include "scheduler/housekeeping.h"

#include "common/util/invariant.h"
#include "scheduler/async_thread_factory.h"
#include "scheduler/runtime.h"
#include "scheduler/thread_factory.h"
#include "server_core/host_calls.h"
#include "server_core/work_queue.h"
#include "utils/debug_log.h"

namespace {

// `arg2` and `arg3` reach the step as its third and fourth parameters; the second stays null.
ThreadState* makeJob(int worker, Step step, void* arg2, void* arg3 = nullptr, gs* connection = nullptr)
{
    auto* job = new ThreadState(step, nullptr, arg2, arg3);
    job->setQueueId(worker);
    job->m_connection = connection;
    return job;
}

int rotateDebugLog(ThreadState* job, void*, void*, void*, int)
{
    reopenDebugLog();
    // Sent after the reopening, so that the report does not run ahead of it.
    appendCorvoWQ({.type = tsi_work_type::LogRotated, .connection = job->m_connection});
    return kJobFinished;
}

int updateNumActiveAsyncThreads(ThreadState*, void*, void* count, void*, int)
{
    // The count travels inside the pointer argument itself. It must be above 0, which setActive
    // asserts.
    pMainTF->setActiveThreads(fromArgument(count));
    return kJobFinished;
}

int extUpdateAsyncThreadData(ThreadState* job, void*, void*, void* factory, int)
{
    // runStep has set the queue id to the worker that runs this job, so the configuration replaced
    // is this thread's own. The global one is read now, not when the job was queued.
    static_cast<NewAsyncThreadFactory*>(factory)->updateThreadData(globalConfig(), job->getQueueId());
    return kJobFinished;
}

std::optional<std::string_view> baselineText(const void* baseline, unsigned setting)
{
    const auto* text = reinterpret_cast<const char*>(getGlobalMetadataOrlv3(baseline, setting));
    // A setting that is absent must stay apart from an empty one, and a string_view cannot be made
    // from a null pointer.
    return text ? std::optional(text) : std::nullopt;
}

int extUpdateOmbrixBaselineMetadata(ThreadState*, void*, void*, void*, int)
{
    constexpr unsigned kDebugSections = 696;
    constexpr unsigned kDebugLevel = 697;
    // The reload comes first, so that the pointer fetched next is the one it left in place.
    TsiConfig::reloadOmbrixBaselineMetadata();
    void* baseline = TsiConfig::baselineMetadata();
    DEBUG_TRACE(SERVER_CORE, "KBM Update: New KBM = %p\n", baseline);
    if (baseline)
        debugModifyConfigFromGlobal(baselineText(baseline, kDebugSections), baselineText(baseline, kDebugLevel));
    // Announced without a baseline too; in that case only the debug settings are left as they
    // were.
    tsiBaselineIsReady();
    return kJobFinished;
}

} // namespace

ThreadState* get_rotate_state(gs* connection)
{
    // Any worker can do this, so the job is left unbound.
    return makeJob(kUnbound, rotateDebugLog, nullptr, nullptr, connection);
}

ThreadState* get_update_num_active_async_threads_state(gs* connection, int count)
{
    // Worker 0 stays active at every allowed count, so successive changes wait in one queue and
    // take effect in the order they were put.
    return makeJob(0, updateNumActiveAsyncThreads, toArgument(count), nullptr, connection);
}

ThreadState* get_KBM(void* argument)
{
    return makeJob(0, extUpdateOmbrixBaselineMetadata, argument);
}

void updateAsyncThreadFactoryTsiConfig()
{
    for (NewAsyncThreadFactory* factory : {pMainTF, pBackgroundTF}) {
        // The factory goes along as an argument, because the step cannot tell by itself which of
        // the two is running it.
        for (int worker = 0; worker < factory->numThreads(); ++worker)
            factory->qEntryPut(makeJob(worker, extUpdateAsyncThreadData, nullptr, factory));
    }
}

std::optional<TsiConfig> parseTsiMetadata(const void* document, const void* node)
{
    DEBUG_WARNING(SERVER_CORE, "Received mdrelay signal from corvo\n");
    // Works on a copy, so a document that fails halfway leaves the global configuration as it was.
    // Success does not install the result either: that is up to the caller.
    TsiConfig config = globalConfig();
    if (config.updateMetadata(document, node) != 0)
        return std::nullopt;
    return config;
}

void setRecurringCallback(recurringCallbackInfo* callback)
{
    FRAG_ASSERT(callback != nullptr);
    appendCorvoWQ({.type = tsi_work_type::RecurringCallback, .recurringCallback = callback});
}

ThreadState* get_recurring_cb_state(const recurringCallbackInfo& callback)
{
    // The fields are copied into the job, which does not refer to the record afterwards.
    return makeJob(0, callback.callback, callback.first, callback.second);
}

std::optional<ThreadInfo> getThreadInfo(pthread_t thread)
{
    // An index counts within one factory, so both may have a worker 1; the factory value tells
    // them apart. A background worker is found in neither.
    if (const auto index = pMainTF->findWorker(thread))
        return ThreadInfo{ThreadInfo::Factory::Main, *index};
    if (const auto index = pSyncTF->findWorker(thread))
        return ThreadInfo{ThreadInfo::Factory::Synchronous, *index};
    return std::nullopt;
}
