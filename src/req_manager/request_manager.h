#pragma once

#include "common/util/int32.h"
#include "req_manager/cache/cache_entry.h"
#include "req_manager/diagnostics/features.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "req_manager/fetch/include.h"
#include "req_manager/http/http_status.h"
#include "req_manager/limits/resource_bounds.h"
#include "scheduler/steps.h"
#include "server_core/metadata_components.h"
#include "server_core/work_queue.h"
#include "utils/system/heap_watch.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>

/// How a request came to be. The numbers appear in the debug log.
enum class TransType {
    Fetch = 0,         ///< A child that has no response yet, or needs none.
    NewProcessor = 10, ///< A page.
    HealthCheck = 11,
    FetchedResponse = 15,
};

/// One request, and the base of every processor. The requests of a page form a tree: the root is the client's, and each
/// document that a processor asks for is a child, first a `FetchProcessor` and then the processor of its kind.
///
/// A request runs as a series of steps on its own job, and a whole tree on one worker, so nothing here is locked.
/// It owns itself: it ends with `notifyParent`, which deletes it.
class RequestManager : public DebuggedRequest {
public:
    virtual ~RequestManager();
    RequestManager(const RequestManager&) = delete;
    RequestManager& operator=(const RequestManager&) = delete;

    // What a processor supplies.

    /// The first step. The document is in `output()`, the variables are set, and the result is to be left in
    /// `output()`. Must lead to `notifyParent`, now or in a later step.
    virtual void processRequest() = 0;
    /// Runs before the first step of a processor that has taken a request over: a fragment, or the next of a chain.
    virtual void childInit() {}
    /// A child has ended and no longer counts as pending. It is deleted on return: take its output. Must not end this
    /// request directly (use `queueNotifyParent`).
    virtual void handleChildNotification(RequestManager& child);
    /// Fills the environment, and hands a fragment's cookies and time to live to the page. Not run again along a chain.
    virtual void setEnvVars();
    /// Asked of the root: header lines, each with its CRLF, for a fetch anywhere in the tree.
    virtual std::string getRequestHeaders(const RequestManager& /*requester*/) const { return {}; }

    // Steps.

    /// Queues `step`, a `void()` member of this processor, on the tree's worker. One step may be queued at a time.
    /// From a synchronous worker this hands the request back, and nothing of it may be touched afterwards.
    template <auto step>
    void continueWith()
    {
        queueOnTreeWorker(&extStep<step>);
    }
    /// Runs `step` on a synchronous worker, where it may block. Nothing of the request may be touched afterwards.
    template <auto step>
    void continueOnSyncWorker()
    {
        moveToSyncFactory(m_place.state, &extStep<step>);
    }
    /// Runs `work` on the tree's worker and waits for it. A step on a synchronous worker needs this for everything that
    /// the tree shares: values and variables, other requests, the root's headers. Elsewhere it just calls `work`.
    void runOnTreeWorker(const std::function<void()>& work);

    /// Ends the request and DELETES it: it goes on to the next processor of its chain, reports to its parent, or is the
    /// root and answers the client. Children that are still pending are waited for first, and their reports dropped.
    void notifyParent();
    void queueNotifyParent() { queueOnTreeWorker(extNotifyParent); }
    /// `notifyParent` with that status.
    void finishWith(int status);
    /// For a root that answers by itself: sends `output()` with `status()` as they are, and DELETES the request.
    void sendTSIResponse();

    /// The operations of these names as steps, for the request of the job that they are queued on.
    static int extProcessRequest(ThreadState* state, void*, void*, void*, int);
    static int extNotifyParent(ThreadState* state, void*, void*, void*, int);
    static int extSendTSIResponse(ThreadState* state, void*, void*, void*, int);

    // The tree.

    RequestManager* parent() const { return m_place.parent; }
    bool isRoot() const { return !m_place.parent; }
    RequestManager& getRootParent();
    const RequestManager& getRootParent() const;
    bool hasCommonAncestry(const RequestManager* other) const;
    std::size_t pendingChildren() const { return m_children.size(); }

    /// Counts an include and makes its child, which the caller must then start. Null when a resource bound forbids it:
    /// the page has then failed, and `getRCBounds` says why.
    RequestManager* createChild(Include include);
    void startChild(RequestManager& child);
    /// For a step on a synchronous worker: runs `create` on the tree's worker, starts the child that it returns, and
    /// blocks until `handleChildNotification` has had that child. False when `create` returned null.
    bool startChildSynch(const std::function<RequestManager*()>& create);
    /// Whether a synchronous worker is waiting for the tree's worker.
    bool isSynchronous() const { return m_waitingThread != nullptr; }
    /// Makes an empty processor a pending child that needs no fetch. It is not counted as an include and has no
    /// variables, headers or `icap()`. The caller queues its first step.
    RequestManager& adoptChild(std::unique_ptr<RequestManager> child, processorType type);

    /// Sets a parameter for the stylesheets of all later includes. The values are borrowed; false when one is null.
    bool insertParam(DObject* name, DObject* value);

    // What is known of the request.

    const std::string& name() const { return m_place.name; }
    ThreadState& threadState() const { return *m_place.state; }
    TransType transType() const { return m_progress.transType; }
    int32_t cpcode() const { return m_place.cpcode; }

    /// What the parent asked for; of a root, only the entity is set: the client's request body.
    const Include& include() const { return m_include; }
    template <typename Context>
    Context* includeContext() const
    {
        return static_cast<Context*>(m_include.context);
    }
    /// A child's host, path and query, after the scheme if wanted; a root's URI.
    std::string getIncUrl(bool withScheme = false) const;

    /// This document's own: the client's or the fetch's request, its response, and the host's record. Each may be null.
    HttpHeaders* requestHeaders() const { return m_place.state->m_reqHeaders.get(); }
    HttpHeaders* responseHeaders() const { return m_place.state->m_respHeaders.get(); }
    icapInfo* icap() const { return m_place.state->m_icapInfo.get(); }
    HttpHeaders& getRootParentHttpReqHeaders() const;
    /// The headers of the page's response; null for a health check that came without one.
    HttpHeaders* getRootParentHttpRespHeaders() const { return getRootParent().responseHeaders(); }
    /// Whether the client's connection is secure.
    bool checkSSLRequest() const;

    /// The request's own variables. Null only for a request made with `adoptChild` or `init` with a parent.
    TsiNameSpace* nameSpace() const { return m_nameSpace.get(); }
    /// "NAME: value" lines for a debugging block: the environment, standard names first; or else the user variables.
    std::string getEnvVars(bool withDefaults) const;

    TsiDebug& debug() { return m_debug; }
    const TsiDebug& debug() const { return m_debug; }
    /// Replaced when the request is taken over: a constructor sets none.
    Features& features() final { return m_features; }

    processorType getProcType() const { return m_progress.chain.front(); }
    /// How often the request has gone on to the next processor of its chain.
    int daisyChainCount() const { return m_progress.daisyChainCount; }
    /// The loop iterations of the request so far, for the ESI engines to count.
    int32_t iterationCount() const { return m_progress.iterations; }
    void countIteration() { m_progress.iterations = saturateToInt32(int64_t{m_progress.iterations} + 1); }

    // The document and the result.

    /// May be null.
    BufferStack* output() const { return m_output.get(); }
    void setOutput(std::unique_ptr<BufferStack> output) { m_output = std::move(output); }
    std::unique_ptr<BufferStack> takeOutput() { return std::move(m_output); }
    /// False when the document has been decoded into UTF-8, from `charset()`; a page is converted back when it is sent.
    bool isSingleByte() const { return m_charset.empty(); }
    const std::string& charset() const { return m_charset; }
    /// Empty for single-byte output, which is sent as it is.
    void setCharset(std::string_view charset) { m_charset = charset; }
    /// The document was cut short or too large; the status says which.
    bool hasReadError() const { return m_progress.readError; }

    int status() const { return m_progress.status; }
    void setStatus(int status) { m_progress.status = status; }
    /// Shows a failed page with its debugging block: the status becomes 200, and the chain ends here.
    void keepDebugOutput();
    /// From now on a root sends its output, not the error page, whatever its status.
    void passStatusThrough() { m_passesStatusThrough = true; }
    bool passesStatusThrough() const { return m_passesStatusThrough; }

    /// Moves a fragment's Location, Set-Cookie and the like to the page's response. `headers` may be null.
    void moveHdrsToRoot(HttpHeaders* headers);

    // The host's cache of parse objects. Along a chain only the first processor has any part in it, and a debugged
    // request always parses, so that its debugging block is the same with and without the cache.

    /// The object that the host has kept of this very document, if it is a T that `fits`; else null. It lives as long
    /// as the job, or a copy of `icap()->cachedObject`. Sets Feature::CachedParseObject on a hit.
    template <typename T, typename Fits = bool (*)(const T&)>
    const T* findCachedObject(Fits fits = [](const T&) { return true; })
    {
        const cacheObjectInfo* entry = usableCacheEntry();
        const T* object = entry ? entry->as<T>() : nullptr;
        if (object && !fits(*object))
            object = nullptr;
        if (object)
            m_features.set(Feature::CachedParseObject);
        return object;
    }
    /// Whether an offer would reach the cache.
    bool cacheTakesOffers() const;
    /// Offers what has been made of `output()`, if `cacheTakesOffers`. Keep the entry to go on using the object.
    CacheRef offerToCache(std::unique_ptr<VCX::CorvoCacheObject> object);

    // Limits and load.

    virtual int32_t getIncludeLimit() const;
    virtual int32_t getTotalFileSizeLimit() const;
    virtual int32_t getRecursionLimit() const;
    int32_t getDebugFileSizeLimit() const;
    virtual int32_t getPerRequestOverhead() const;
    virtual int32_t getPerByteOverhead() const;
    virtual int32_t getFlitloadMultiplier() const;

    /// The includes counted in this request's subtree, refused ones too.
    int32_t getNumIncludes() const { return m_usage.includes; }
    /// The number of ancestors.
    int32_t getRecursionLevel() const { return m_place.depth; }
    /// The bytes fetched for the whole page.
    int32_t getTotalFileSize() const { return getRootParent().m_usage.totalFileSize; }
    ResourceBound getRCBounds() const { return getRootParent().m_usage.bound; }
    /// Whether the page and its fragments together have taken too much memory. Cheap; once true, it stays true.
    bool memoryUsageExceeded() { return getRootParent().m_usage.heap.exceeded(); }
    /// Fails the whole page with status 500; no further child is made.
    void setRCBounds(ResourceBound bound);
    /// Whether the page has used up its CPU time, the running step included. Any worker of the request may ask.
    bool cpuUsageExceeded() const { return m_place.state->cpuUsageExceeded(/* running */ true); }

    int32_t calculateFlits(bool cpuOnly) const;
    void preReportFlits(int32_t flits);

    // Making requests. Processors seldom need these.

    /// Makes this a new request on `state`. It does not become one of `parent`'s pending children.
    void init(RequestManager* parent, ThreadState& state, TransType transType);
    /// Makes an empty processor the root of the page whose parsed messages `state` holds, and runs its first step.
    /// False, with the processor gone, when the body cannot be decoded.
    static bool startPage(std::unique_ptr<RequestManager> processor, ThreadState& state, ProcessorChain chain,
                          std::unique_ptr<BufferStack> body, std::optional<std::string> entity);
    /// How many requests exist in the process.
    static std::size_t liveCount();

protected:
    RequestManager();

    /// A limit from metadata; `fallback` when the value is not above 0.
    static int32_t setRSLimits(Metadata component, int32_t fallback);

private:
    friend class FetchProcessor;

    /// Where the request stands in its tree.
    struct Place {
        RequestManager* parent = nullptr;
        RequestManager* root = nullptr; ///< Null for the root itself.
        std::list<RequestManager*>::iterator amongSiblings;
        ThreadState* state = nullptr;
        std::string name;
        int32_t requestNumber = 0;
        int32_t depth = 0;
        int32_t cpcode = 0;
    };

    /// How far it has come.
    struct Progress {
        TransType transType = TransType::Fetch;
        ProcessorChain chain;
        int daisyChainCount = 0;
        int status = HttpStatus::Ok;
        int32_t iterations = 0;
        bool readError = false;
        bool debugOutputKept = false;
    };

    /// What it has used. All but the includes count on the root only.
    struct Usage {
        int32_t includes = 0;
        int32_t totalFileSize = 0;
        ResourceBound bound = ResourceBound::None;
        HeapWatch heap;
    };

    template <auto step>
    static int extStep(ThreadState* state, void*, void*, void*, int)
    {
        runStep(*state->m_requestManager, step);
        return kJobContinues;
    }
    template <typename Processor>
    static void runStep(RequestManager& request, void (Processor::*step)())
    {
        (static_cast<Processor&>(request).*step)();
    }
    void queueOnTreeWorker(Step step);
    void waitForTreeWorker(std::function<void()> work);
    void wakeWaitingThread();

    RequestManager& morphInto(std::unique_ptr<RequestManager> successor);
    void morph(RequestManager& source);
    bool daisyChain();
    void checkOutputSize();
    void reportToParent();
    void answerClient();
    void sendResponse(int sentStatus);
    void encodeOutput();
    void addTSIResponseHeaders(int sentStatus);
    notifyCorvoStruct makeEndingItem(tsi_work_type type);
    void processExit();
    void extCleanUpProcessor();
    void logRequest(int sentStatus);
    std::string formatFeatures();

    RequestManager& addChildState(std::unique_ptr<RequestManager> owned);
    void removeChildState(RequestManager& child);
    void printChildren() const;

    bool decodeBuffer();
    bool checkResponse(int32_t bodyLength);
    bool checkContentLength(int32_t length);
    bool checkFileSizeLimit(int32_t bytes);
    bool checkRCBounds();
    void incNumIncludes();
    int64_t incTotalFileSize(int32_t bytes);
    void adjustRootRespTTL();
    const cacheObjectInfo* usableCacheEntry() const;

    LogIdentity logIdentity() const final;
    bool rootIsDebugged() const final;
    bool hasHostCacheEntry() const final;

    // What passes to the processor that takes the request over.
    Place m_place;
    Progress m_progress;
    Usage m_usage;
    Include m_include;
    std::shared_ptr<TsiNameSpace> m_nameSpace;
    std::unique_ptr<BufferStack> m_output;
    std::string m_charset;
    TsiDebug m_debug;
    Features m_features;

    // What stays with one processor.
    std::list<RequestManager*> m_children;
    Ref<DDict> m_params;
    Semaphore* m_waitingThread = nullptr;
    bool m_passesStatusThrough = false;
    bool m_endsWithLastChild = false;
};
