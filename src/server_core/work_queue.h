#pragma once

// The engine's way to its host: workers append work items, and the host's thread takes them in batches.

#include "server_core/icap_info.h"
#include "server_core/semaphore.h"

#include <mutex>
#include <vector>

class ThreadState;
struct recurringCallbackInfo;

enum class tsi_work_type : int32_t {
    Response = 0, ///< The end of a top-level request; without a buffer when the engine has no response for it.
    Fetch = 1,
    LogRotated = 2,
    CacheObject = 3, ///< The offer of a parse tree or compiled stylesheet.
    RequestFinished = 5,
    ApplicationServer = 9, ///< The end of a top-level request that is an application server's to answer.
    RecurringCallback = 12,
    CacheManagerAnswer = 14,
    PreReportedFlits = 16,
    KilnworkContextList = 17,
    WKContextList = 18,
    ReleaseSslReference = 23,
};

/// One work item. What it owns passes to the host.
struct notifyCorvoStruct {
    tsi_work_type type = tsi_work_type::Response;
    std::unique_ptr<BufferStack> buffer; ///< The response, the fetch text with its entity, or the answer.
    ThreadState* job = nullptr;          ///< Fetch: waits for do_tsi_work. PreReportedFlits: for identity only.
    gs* connection = nullptr;
    int32_t requestNumber = 0;

    // Fetch
    int32_t maxwait = -1; ///< Negative when the include has none.
    bool secure = false;  ///< The fetch is to go out over TLS.
    int32_t fetchKind = 0;
    int32_t fetchOption = 0;
    void* sslReference = nullptr; ///< Also ReleaseSslReference.

    // CacheObject
    CacheRef cacheEntry;
    TreeCacheTicket cacheTicket;

    // Response and RequestFinished
    std::string featuresText;
    uint32_t featureBits = 0;
    std::string debugText;
    int64_t cpuMilliseconds = 0;

    int32_t flits = 0;
    recurringCallbackInfo* recurringCallback = nullptr;
    void* contextList = nullptr;
    uint32_t contextListLength = 0;
};

/// Any thread appends; one thread takes. That thread never sleeps while an item is queued.
class corvoWorkQ {
public:
    using Batch = std::vector<notifyCorvoStruct>;

    void append(notifyCorvoStruct item);

    /// Everything that is queued, in order; possibly nothing.
    Batch retrieve();
    /// The same, but sleeps until there is an item.
    Batch waitAndRetrieve();

    /// Posts the work semaphore.
    void wake() { m_semaphore.post(); }

private:
    std::mutex m_mutex;
    Batch m_items;
    Semaphore m_semaphore;
};

/// The process's work queue. It is never destroyed.
corvoWorkQ& mainCWorkQ();

/// An item with the fields that most types share; the producer sets the others and appends it.
notifyCorvoStruct createCorvoWork(std::unique_ptr<BufferStack> buffer, ThreadState* job, gs* connection,
                                  tsi_work_type type, int32_t requestNumber);

/// Appends to the process's queue and wakes the host.
void appendCorvoWQ(notifyCorvoStruct item);

/// Offers the host's cache what was parsed from `document`, if the host takes offers.
void offerCacheObject(const icapInfo& document, CacheRef entry, gs* connection);
