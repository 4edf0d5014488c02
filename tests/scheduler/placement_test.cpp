#include "scheduler/dispatch_qs.h"
#include "support/temp_file.h"
#include "utils/debug_log.h"

#include <gmock/gmock.h>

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

TEST(SharedQueue, AJobPutAsTheWorkerGoesIdleIsNotStranded)
{
    DispatchQs queues(2);
    constexpr int kRounds = 50'000;
    std::atomic<int> taken = 0;
    std::thread worker([&] {
        for (int round = 0; round < kRounds; ++round) {
            delete queues.qEntryGet(1);
            ++taken;
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        queues.qEntryPut(new QEntry(kUnbound));
        while (taken <= round)
            std::this_thread::yield();
    }
    worker.join();
}

} // namespace
