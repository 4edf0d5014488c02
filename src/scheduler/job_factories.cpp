/*
 * Takes work from the host and gives it to the main factory's workers. do_tsi_work attaches the
 * record, chooses a worker where the request calls for one, and queues the job; from then on the
 * job may run and be deleted at any moment, so the caller must not touch it. Cleaning up uses the
 * same road: a record's buffers become jobs that delete them on a worker.
 */
#include "scheduler/job_factories.h"

#include "common/util/invariant.h"
#include "scheduler/async_thread_factory.h"
#include "server_core/metadata.h"
#include "server_core/work_queue.h"

#include <algorithm>

namespace {

bool isForApplicationServer(std::string_view processorUrl)
{
    constexpr std::string_view kPaths[] = {"/javap", "/kw-was", "/corvomon-kw-check"};
    // Only the end of the URL counts: "/app/javap" matches, "/javap/app" does not.
    return std::ranges::any_of(kPaths, [&](std::string_view path) { return processorUrl.ends_with(path); });
}

void bindNewRequest(ThreadState& job, const icapInfo& record)
{
    // A job that is already bound keeps its worker, and one without a processor URL is left for
    // the queues to place.
    if (job.getQueueId() != kUnbound || record.processorUrl.empty())
        return;
    // Worker 0 takes no unbound jobs while several workers are active, so these requests wait only
    // behind others bound to it.
    if (isForApplicationServer(record.processorUrl))
        job.setQueueId(0);
    else if (job.m_connection)
        job.setQueueId(getMetadata(Metadata::AssignedThread));
}

} // namespace

void do_tsi_work(ThreadState* job, std::unique_ptr<icapInfo> record)
{
    FRAG_ASSERT(job != nullptr);
    // Null without a record. The address stays good after the move below, which changes the owner
    // and not the object.
    job->setFirstArgument(record.get());
    if (record) {
        // Has to come before the move, which leaves `record` empty.
        bindNewRequest(*job, *record);
        job->m_icapInfo = std::move(record);
    }
    pMainTF->qEntryPut(job);
}

void put_tsi_state(ThreadState* job)
{
    delete job;
}

void tsi_set_corvo_state(ThreadState* job, gs* connection)
{
    job->m_connection = connection;
}

ThreadState* get_tsi_state(gs* connection)
{
    auto* job = new ThreadState(requestHooks().parseRequest);
    job->m_connection = connection;
    return job;
}

bool isRuntimeRunning()
{
    return pMainTF != nullptr;
}

void delBufferStack(std::unique_ptr<BufferStack> buffer, const ThreadState* job)
{
    // Going to the job's own worker puts the deletion behind the ready jobs that already wait
    // there.
    deleteOnWorker(std::move(buffer), job ? job->getQueueId() : kUnbound);
}

void freeTsiInfo(std::unique_ptr<icapInfo> record, const ThreadState* job)
{
    if (!record)
        return;
    // Only the buffers travel to a worker; the rest of the record is deleted here, when this
    // function returns.
    delBufferStack(std::move(record->request), job);
    delBufferStack(std::move(record->response), job);
}

void freeTsiInfoInTsi(std::unique_ptr<icapInfo> record, const ThreadState* job)
{
    // The reference is read from the record, so this must happen before the record is given away.
    if (record && record->sslReference)
        appendCorvoWQ({.type = tsi_work_type::ReleaseSslReference, .sslReference = record->sslReference});
    freeTsiInfo(std::move(record), job);
}
