/*
 * Builds the job that answers a host's request for a status report. get_cachemgr_state packs the
 * operation into the job's argument. When the job runs, extCacheMgrRequest unpacks it, has
 * appendReport add the text after a heading, and queues the buffer as a work item for the
 * connection.
 */
#include "module/host/cache_manager.h"

#include "esi/features/esi_features_cmgr.h"
#include "server_core/work_queue.h"
#include "utils/allocators/debug_allocator.h"
#include "utils/debug_log.h"

namespace {

void appendReport(tsi_cachemgr_op operation, BufferStack& answer)
{
    switch (operation) {
    case tsi_cachemgr_op::PoolStatistics:
        for (const std::string& statistics : VCX::globalDebugPool().printStats())
            answer.append(statistics);
        return;
    case tsi_cachemgr_op::AllocatorReport:
        answer.append(VCX::Utils::DebugAllocatorCmgr::instance().printStats());
        return;
    case tsi_cachemgr_op::FeatureUsage: VCX::ESI::ESIFeaturesCmgr::instance()->printStats(answer); return;
    }
    // Reached when the number carried by the job matches no enumerator. The answer is queued all
    // the same, so the host gets a text and not silence.
    DEBUG_CRITICAL(SERVER_CORE, "WARNING: Unknown tsi cache mgr op %d \n", static_cast<int>(operation));
    answer.append("Unknown Cachemgr Function\n");
}

int extCacheMgrRequest(ThreadState* job, void*, void* operation, void*, int)
{
    auto answer = BufferStack::NewBufferStack("TSI CACHEMGR \n");
    appendReport(static_cast<tsi_cachemgr_op>(fromArgument(operation)), *answer);
    appendCorvoWQ(createCorvoWork(std::move(answer), nullptr, job->m_connection, tsi_work_type::CacheManagerAnswer, 0));
    return kJobFinished;
}

} // namespace

ThreadState* get_cachemgr_state(gs* connection, tsi_cachemgr_op operation)
{
    auto* job = new ThreadState(extCacheMgrRequest, nullptr, toArgument(static_cast<int>(operation)));
    job->setQueueId(0);
    job->m_connection = connection;
    return job;
}
