#include "scheduler/dispatch_qs.h"
#include "support/temp_file.h"
#include "utils/debug_log.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <thread>

namespace {

/// Four workers, none of which is idle until a test says so.
class Placement : public testing::Test {
protected:
    /// The index of the queue that gets a job with this queue id.
    int place(int queueId)
    {
        m_queues.qEntryPut(new QEntry(queueId));
        for (int index = 0; index <= m_queues.sharedIndex(); ++index) {
            if (const std::unique_ptr<QEntry> entry{m_queues.queue(index).tryGet()}) {
                m_idAfterPlacement = entry->getQueueId();
                return index;
            }
        }
        return -1;
    }

    /// A worker that has its job from another queue still counts as waiting on its own.
    void makeIdle(int worker)
    {
        DispatchQ other;
        other.qEntryPut(new QEntry(kUnbound));
        delete m_queues.queue(worker).qEntryGet(&other);
    }

    DispatchQs m_queues{4};
    int m_idAfterPlacement = 0;
};

TEST_F(Placement, BoundJobsBeyondTheActiveWorkersAreRedirected)
{
    EXPECT_EQ(place(3), 3);
    m_queues.setActive(3);
    m_queues.setActive(5);
    EXPECT_EQ(place(3), 1);
    EXPECT_EQ(m_idAfterPlacement, 3);
    EXPECT_EQ(place(-7), 1);
    m_queues.setActive(1);
    EXPECT_EQ(place(5), 0);
}

TEST_F(Placement, UnboundJobsGoToAnIdleWorkerOtherThanTheFirst)
{
    const TempFile log;
    initDebugLogFile(log.path().c_str());
    debugArg(DebugSection::THREADFACTORY, DebugLevel::Trace);

    makeIdle(0);
    EXPECT_EQ(place(kUnbound), 4);
    EXPECT_EQ(m_idAfterPlacement, kUnbound);
    makeIdle(3);
    EXPECT_EQ(place(kUnbound), 3);
    EXPECT_EQ(m_idAfterPlacement, 3);
    EXPECT_THAT(log.contents(),
                testing::EndsWith(" assigned to queue -1.  put on queue 3 (0:1:1:0:1).  4 queues active\n"));
    m_queues.setActive(1);
    EXPECT_EQ(place(kUnbound), 0);
}

// A lost wake-up leaves the worker asleep, and the test then fails by its time-out.
TEST(WakeUpBatch, OneWakeUpAtItsEndServesEveryJob)
{
    constexpr int kJobs = 3;
    DispatchQ queue;
    std::atomic<int> taken = 0;
    const auto putBatch = [&] {
        const WakeUpBatch batch;
        for (int job = 0; job < kJobs; ++job)
            queue.qEntryPut(new QEntry(0));
    };
    putBatch();
    const std::jthread worker([&] {
        for (; taken < 2 * kJobs; ++taken)
            delete queue.qEntryGet();
    });
    while (taken < kJobs)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // The worker falls asleep.
    putBatch();
}

TEST(SharedQueue, AJobPutAsTheWorkerGoesIdleIsNotStranded)
{
    // The log line is written between the look at the workers and the put. A pipe that is full holds the put back
    // there.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::string filling(fcntl(pipeEnds[1], F_GETPIPE_SZ), ' ');
    ASSERT_EQ(write(pipeEnds[1], filling.data(), filling.size()), std::ssize(filling));
    debugArg(DebugSection::THREADFACTORY, DebugLevel::Trace);
    initDebugLogFile(("/dev/fd/" + std::to_string(pipeEnds[1])).c_str());

    DispatchQs queues(2);
    const auto letItSettle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    const std::jthread producer([&] { queues.qEntryPut(new QEntry(kUnbound)); });
    letItSettle();
    const std::jthread worker([&] { delete queues.qEntryGet(1); });
    letItSettle();
    EXPECT_GT(read(pipeEnds[0], filling.data(), filling.size()), 0);
}

} // namespace
