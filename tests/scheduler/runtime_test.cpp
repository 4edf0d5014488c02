/*
 * Runs the real engine with three asynchronous and four synchronous workers while the test thread
 * plays the host. Jobs go in through do_tsi_work, queueStep or deleteOnWorker, and steps answer on
 * the host's work queue, where awaitReport blocks for a number. The tests cover placement, moves
 * between the two pools, shutdown, and accounting of CPU time along a request tree. Objects on a
 * test's stack that jobs point to must outlive those jobs, which is why some tests stop the engine
 * themselves.
 */
#include "scheduler/async_thread_factory.h"
#include "scheduler/housekeeping.h"
#include "scheduler/job_factories.h"
#include "scheduler/kilnwork.h"
#include "scheduler/runtime.h"
#include "scheduler/steps.h"
#include "server_core/metadata.h"
#include "server_core/work_queue.h"
#include "support/temp_file.h"

#include <gmock/gmock.h>

#include <csignal>
#include <thread>

/// All that the scheduler knows of a request.
class RequestManager {
public:
    ThreadState* root = nullptr;
    // Counts calls of the third hook in SetUp, which the load test reads.
    int reports = 0;
};

namespace {

/// Tells the host a number, and ends the job.
int report(int number)
{
    appendCorvoWQ({.requestNumber = number});
    return kJobFinished;
}

int reportWorker(ThreadState* job, void*, void*, void*, int)
{
    return report(job->getQueueId());
}

int awaitReport()
{
    // Only the first item of the retrieved batch is used, so a caller must have no more than one
    // answer outstanding.
    return mainCWorkQ().waitAndRetrieve().at(0).requestNumber;
}

void setMetadata(Metadata component, std::string_view value)
{
    const auto list = std::make_shared<MetadataList>();
    list->setRequestMetaDataComponent(component, value);
    publishMetadata(nullptr, list);
}

class Runtime : public testing::Test {
protected:
    void SetUp() override
    {
        const RequestHooks hooks = {reportWorker, [](const RequestManager& request) { return request.root; },
                                    [](RequestManager& request) { ++request.reports; }};
        const TempFile config("[esi]\nnum_async_threads=3\nnum_sync_threads=4\n");
        ASSERT_TRUE(startRuntime({hooks, config.path(), m_log.path()}));
    }
    // Some tests have already stopped the engine by now, so stopping it twice has to work.
    void TearDown() override { stopRuntime(); }

    int workerOfRequest(std::string processorUrl)
    {
        auto record = std::make_unique<icapInfo>();
        record->processorUrl = std::move(processorUrl);
        record->response = BufferStack::NewBufferStack("left for the job to release");
        // The record moves into the job, which from then on owns it and its response buffer.
        do_tsi_work(get_tsi_state(&m_connection), std::move(record));
        return awaitReport();
    }

    TempFile m_log;
    gs m_connection;
};

TEST(RuntimeStart, FailsForMoreWorkersThanCanBeCreated)
{
    for (const std::string key : {"num_async_threads", "num_sync_threads"}) {
        const TempFile config("[esi]\n" + key + "=99999999999\n");
        EXPECT_FALSE(startRuntime({{}, config.path(), "/dev/null"})) << key;
        // A failed start must leave nothing running, since the next key starts from the same
        // process.
        EXPECT_FALSE(isRuntimeRunning());
    }
}

TEST_F(Runtime, RequestsAreBoundAsMetadataSays)
{
    EXPECT_EQ(workerOfRequest("http://localhost:9090/tsip"), 0);
    // Workers are numbered 0 to 2. So "2" is taken as it stands, while "3" and "-9" are out of
    // range and end up on worker 1. The javap address stays on worker 0 whatever the metadata
    // says.
    for (const auto& [value, worker] : {std::pair{"2", 2}, {"3", 1}, {"-9", 1}}) {
        setMetadata(Metadata::AssignedThread, value);
        EXPECT_EQ(workerOfRequest("http://localhost:9090/tsip"), worker) << value;
        EXPECT_EQ(workerOfRequest("http://localhost:9090/javap"), 0) << value;
    }
}

/// Goes from its worker to a synchronous one, back, and to the host, `kLaps` times.
struct Traveller {
    // A lap is three steps: depart, turn and visitHost. After five laps the count is 15, and the
    // sixteenth step, a depart, exceeds 3 * 5 and reports.
    static constexpr int kLaps = 5;

    static int depart(ThreadState* job, void*, void* argument, void*, int)
    {
        auto& self = *static_cast<Traveller*>(argument);
        // The job starts unbound, so its worker is known only once it runs. Later departures must
        // find themselves on that same thread.
        if (self.steps++ == 0)
            self.worker = job->getQueueId();
        EXPECT_EQ(getThreadInfo(pthread_self())->index, self.worker);
        EXPECT_FALSE(job->isOnSyncFactory());
        return self.steps > 3 * kLaps ? report(0) : moveToSyncFactory(job, turn, nullptr, argument);
    }

    static int turn(ThreadState* job, void*, void* argument, void*, int)
    {
        ++static_cast<Traveller*>(argument)->steps;
        EXPECT_TRUE(job->isOnSyncFactory());
        delBufferStack(BufferStack::NewBufferStack("x"));
        return returnToMainFactory(job, visitHost, nullptr, argument);
    }

    static int visitHost(ThreadState* job, void*, void* argument, void*, int)
    {
        ++static_cast<Traveller*>(argument)->steps;
        // The next callback must be set before the job is handed over, because the host may
        // resubmit it at once and another thread may then be running it.
        job->setNewCallback(depart, nullptr, argument);
        appendCorvoWQ(createCorvoWork(nullptr, job, nullptr, tsi_work_type::Fetch, 0));
        return kJobContinues;
    }

    // A plain int is enough, as only the thread that currently has the job touches it and the
    // queues pass it on.
    int steps = 0;
    int worker = kUnbound;
};

TEST_F(Runtime, NoJobIsLostOrRunTwice)
{
    // The vectors get their full size up front because jobs keep pointers to the elements. Four
    // groups of 500 make the 2000 reports awaited below.
    std::vector<std::vector<Traveller>> groups(4, std::vector<Traveller>(500));
    std::vector<std::jthread> producers;
    for (auto& group : groups) {
        producers.emplace_back([&group] {
            for (Traveller& traveller : group)
                do_tsi_work(new ThreadState(Traveller::depart, nullptr, &traveller));
        });
    }
    for (int finished = 0; finished < 2000;) {
        for (const notifyCorvoStruct& item : mainCWorkQ().waitAndRetrieve()) {
            // A Fetch item is a traveller visiting the host and goes straight back to the engine;
            // anything else is a final report.
            if (item.type == tsi_work_type::Fetch)
                do_tsi_work(item.job);
            else
                ++finished;
        }
        // Publishing metadata on each round makes it change while workers are busy with jobs.
        setMetadata(Metadata::Cpcode, "1");
    }
    // Fewer than 16 steps would mean a lost job, more a job that ran twice.
    for (const auto& group : groups)
        EXPECT_THAT(group, testing::Each(testing::Field(&Traveller::steps, 3 * Traveller::kLaps + 1)));
}

TEST_F(Runtime, TheHostWakesForASynchronousWorkerAndOutlastsSignals)
{
    struct sigaction action = {};
    // The handler is installed without SA_RESTART, so a signal interrupts a blocking call of the
    // host instead of resuming it silently.
    action.sa_handler = [](int) {};
    sigaction(SIGUSR1, &action, nullptr);

    // It is static so that the capture-less lambda below can name it.
    static const Step signalThenReport = [](ThreadState*, void*, void*, void*, int) {
        for (int i = 0; i < 20; ++i) {
            kill(getpid(), SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sigset_t blocked;
        // With a null set the call changes nothing and only reads the mask. Both signals must be
        // blocked in the worker, which leaves the host thread to take them.
        pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
        return report(sigismember(&blocked, SIGUSR1) && sigismember(&blocked, SIGTERM));
    };
    queueStep(new ThreadState,
              [](ThreadState* job, void*, void*, void*, int) { return moveToSyncFactory(job, signalThenReport); });
    EXPECT_EQ(awaitReport(), 1);
}

TEST_F(Runtime, StoppingRunsWhatIsStillQueued)
{
    const auto witness = std::make_shared<int>();
    for (int i = 0; i < 1000; ++i)
        deleteOnWorker(std::make_unique<std::shared_ptr<int>>(witness));
    stopRuntime();
    // Each queued job owns a copy of the pointer, so a count of 1 proves that all thousand were
    // run before the stop returned.
    EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(Runtime, LoadIsPreReportedAboveTheThreshold)
{
    ThreadState job;
    RequestManager request{&job};
    job.m_requestManager = &request;
    // The outcomes fit a threshold of 40 that must be exceeded, counted anew after a report: 30 is
    // below, 50 reports, the next 40 only reaches it, and 1 more makes 41.
    for (const auto& [charge, reports] : {std::pair{30, 0}, {20, 1}, {40, 1}, {1, 2}}) {
        job.incUsageAndPrecalculateFlits(charge);
        EXPECT_EQ(request.reports, reports) << charge;
    }
}

TEST_F(Runtime, TheTimeLimitCountsTheWholeTree)
{
    ThreadState root, child;
    RequestManager rootRequest{&root}, childRequest{&root};
    EXPECT_FALSE(child.cpuUsageExceeded(true));
    root.m_requestManager = &rootRequest;
    child.m_requestManager = &childRequest;

    root.incUsageAndPrecalculateFlits(6999);
    child.incUsageAndPrecalculateFlits(1);
    root.resetRUsage();
    // The child's unit reaches the root only with its own resetRUsage. Until then the tree stands
    // at 6999, afterwards at 7000, which already counts as exceeded, and the child is back at 0.
    EXPECT_FALSE(child.cpuUsageExceeded(false));
    child.resetRUsage();
    EXPECT_TRUE(child.cpuUsageExceeded(false));
    EXPECT_EQ(child.getCpuUsage(), 0);
}

TEST_F(Runtime, ARunningStepSeesItsOwnTimeAndIsChargedOnce)
{
    setMetadata(Metadata::MaxEsiTimeLimit, "30");
    ThreadState root;
    RequestManager request{&root};
    auto* job = new ThreadState;
    job->m_requestManager = &request;
    queueStep(job, [](ThreadState* running, void*, void*, void*, int) {
        // Passing true includes the time of the step still running; without it this loop would see
        // no progress.
        while (!running->cpuUsageExceeded(true)) {}
        chargeRunningStep(running);
        return report(static_cast<int>(running->getTotalTime(false)));
    });
    const int charged = awaitReport();
    // The worker may still be finishing the step after its report. Stopping first makes the root's
    // total final, and equality shows that the end of the step did not charge the same time again.
    stopRuntime();
    EXPECT_GE(charged, 30);
    EXPECT_EQ(root.getCpuUsage(), charged);
}

TEST_F(Runtime, AJobIsAloneWhenNoRelativeWaits)
{
    ThreadState root;
    RequestManager request{&root};
    auto* job = new ThreadState(0);
    job->m_requestManager = &request;
    queueStep(job, [](ThreadState* running, void*, void*, void*, int) {
        // All jobs here are bound to worker 0, which is busy with this very step, so whatever is
        // queued has to wait and can be seen by amIAlone.
        queueStep(new ThreadState(0), exitChainStart);
        EXPECT_TRUE(pMainTF->amIAlone(*running, nullptr));
        auto* relative = new ThreadState(0);
        relative->m_requestManager = running->m_requestManager;
        queueStep(relative, exitChainStart);
        EXPECT_FALSE(pMainTF->amIAlone(*running, nullptr));
        // Passing a step as second argument leaves out waiting jobs that are about to run it.
        EXPECT_TRUE(pMainTF->amIAlone(*running, exitChainStart));
        return report(0);
    });
    awaitReport();
    // The waiting relative still points to the request on this stack, and TearDown would stop the
    // engine only after that is gone.
    stopRuntime();
}

TEST_F(Runtime, TheHostCanManageTheRunningEngine)
{
    // With the file removed, the log text expected below can be found only if rotation opens the
    // path anew.
    unlink(m_log.path().c_str());
    do_tsi_work(get_rotate_state(&m_connection));
    EXPECT_EQ(mainCWorkQ().waitAndRetrieve().at(0).type, tsi_work_type::LogRotated);

    updateAsyncThreadFactoryTsiConfig();
    kilnworkExternalLog(1, "released by its job");
    do_tsi_work(get_KBM(nullptr));
    do_tsi_work(get_update_num_active_async_threads_state(nullptr, 1));
    do_tsi_work(get_recurring_cb_state({reportWorker}));
    EXPECT_EQ(awaitReport(), 0);
    EXPECT_THAT(m_log.contents(), testing::HasSubstr("KBM Update: New KBM = "));

    setMetadata(Metadata::AssignedThread, "2");
    // One worker is active now, so a request assigned to worker 2 falls back to 0.
    EXPECT_EQ(workerOfRequest("/tsip"), 0);
    EXPECT_EQ(getThreadInfo(pthread_self()), std::nullopt);
}

} // namespace
