#include "server_core/work_queue.h"

#include "common/util/immortal.h"

#include <utility>

void corvoWorkQ::append(notifyCorvoStruct item)
{
    {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item));
    }
    wake();
}

corvoWorkQ::Batch corvoWorkQ::retrieve()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_items, {});
}

corvoWorkQ::Batch corvoWorkQ::waitAndRetrieve()
{
    // A batch takes many items and one post, so the posts that are left over find nothing.
    for (;;) {
        m_semaphore.wait();
        if (Batch batch = retrieve(); !batch.empty())
            return batch;
    }
}

corvoWorkQ& mainCWorkQ()
{
    static Immortal<corvoWorkQ> queue;
    return *queue;
}

notifyCorvoStruct createCorvoWork(std::unique_ptr<BufferStack> buffer, ThreadState* job, gs* connection,
                                  tsi_work_type type, int32_t requestNumber)
{
    return {.type = type,
            .buffer = std::move(buffer),
            .job = job,
            .connection = connection,
            .requestNumber = requestNumber};
}

void appendCorvoWQ(notifyCorvoStruct item)
{
    mainCWorkQ().append(std::move(item));
}

void offerCacheObject(const icapInfo& document, CacheRef entry, gs* connection)
{
    if (!document.has(icapInfo::OfferParseObjects))
        return;
    appendCorvoWQ({.type = tsi_work_type::CacheObject,
                   .connection = connection,
                   .cacheEntry = std::move(entry),
                   .cacheTicket = document.cacheTicket});
}
