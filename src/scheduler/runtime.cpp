/*
 * Brings the engine up and down in a fixed order. The hooks, the log and the configuration come
 * before the three factories, whose sizes depend on the configuration and whose workers may use
 * the rest. stopRuntime joins the workers before it deletes the factories, and also cleans up
 * after a failed start.
 */
#include "scheduler/runtime.h"

#include "common/util/immortal.h"
#include "common/util/invariant.h"
#include "scheduler/async_thread_factory.h"
#include "scheduler/thread_factory.h"
#include "server_core/host_calls.h"
#include "server_core/metadata.h"
#include "server_core/metadata_director.h"
#include "server_core/work_queue.h"
#include "utils/debug_log.h"

#include <algorithm>
#include <utility>

namespace {

/// More threads than a process can map stacks for. The tables for them could use up the memory before one failed.
constexpr int kTooManyWorkers = 1 << 15;

std::string& debugLogPath()
{
    static Immortal<std::string> path;
    return *path;
}

void readConfiguration(const std::string& path)
{
    MetaDataDirector file;
    file.init(path);
    debugModifyConfigFromGlobal();
    setGlobalConfig(TsiConfig(file));
    file.debugDump();
}

} // namespace

bool startRuntime(const RuntimeOptions& options)
{
    FRAG_ASSERT(pMainTF == nullptr);
    recordHostStart();
    setRequestHooks(options.hooks);
    debugLogPath() = options.debugLogPath;
    for (auto& level : tsidebugLevels)
        level = DebugLevel::Trace;
    reopenDebugLog();
    readConfiguration(options.configPath);

    const TsiConfig& config = globalConfig();
    if (std::max(config.num_async_threads, config.num_sync_threads) >= kTooManyWorkers)
        return false;

    // Plain pointers, because the workers outlive `exit` and its destructors.
    pMainTF = new NewAsyncThreadFactory(config.num_async_threads, config);
    pBackgroundTF = new NewAsyncThreadFactory(1, config);
    pSyncTF = new ThreadFactory(config.num_sync_threads);
    // The chain ends at the first factory that fails. ThreadFactoryBase::stop joins only threads
    // that exist, so stopRuntime can handle a partial start.
    if (pMainTF->start() && pBackgroundTF->start() && pSyncTF->start())
        return true;
    stopRuntime();
    return false;
}

void reopenDebugLog()
{
    initDebugLogFile(debugLogPath().c_str());
}

void stopRuntime()
{
    if (!pMainTF)
        return;
    // A synchronous step may hand its job back through returnToMainFactory, so these workers are
    // joined while the main factory is still running.
    pSyncTF->stop();
    pBackgroundTF->stop();
    pMainTF->stop();
    pMainTF->runLeftoverJobs();
    // The pointer must be null again, or the assertion at the top of startRuntime would fail on
    // the next start.
    delete std::exchange(pMainTF, nullptr);
    delete std::exchange(pBackgroundTF, nullptr);
    delete std::exchange(pSyncTF, nullptr);
    mainCWorkQ().retrieve();
    publishMetadata(nullptr, nullptr);
}
