#include "module/host/host_loop.h"

#include "module/host/fragment_fetch.h"
#include "module/host/parse_tree_cache.h"
#include "module/module_log.h"
#include "module/proxy/client_response.h"
#include "scheduler/dispatch_q.h"
#include "scheduler/job_factories.h"
#include "server_core/work_queue.h"
#include "utils/debug_log.h"

namespace {

/// Fetched fragments wait until nothing is left to fetch, so that one wake-up of the worker serves them all;
/// but not once they hold this many bytes.
constexpr int64_t kMaxBytesHeldBack = 256 * 1024;

std::string templateProcessorUrl(processorType kind)
{
    return std::string("http://localhost:9090").append(processorPath(kind));
}

void publishPageMetadata(const Page& page, const ProcessingChoice& choice, std::unique_ptr<MetadataList> metadata)
{
    if (!choice.chain.empty())
        metadata->setRequestMetaDataComponent(Metadata::VcxFull, choice.chain);
    for (const std::string& rule : choice.rules)
        metadata->setRequestMetaDataComponent(Metadata::OmbrizerTagFilter, rule);
    publishMetadata(page.conf.metadata, std::move(metadata));
}

std::unique_ptr<icapInfo> esiTemplateRequest(const Page& page, const ProcessingChoice& choice)
{
    OriginExchange& exchange = page.exchange;
    std::string response = exchange.response().record(page.recordingLimit);

    auto record = std::make_unique<icapInfo>();
    record->processorUrl = templateProcessorUrl(*choice.kind);
    record->uri = page.route.path;
    record->clientAddress = page.client.clientAddress();
    record->geo = page.conf.geo;
    consultTreeCache(*record, page.conf, exchange, response, treeCacheKey(page.route.path, std::nullopt, {}),
                     ParseTreeCache::Stale::Remove);
    record->request = BufferStack::NewBufferStack(exchange.request().recordedText());
    record->response = BufferStack::NewBufferStack(std::move(response));

    if (logging_enabled)
        logTemplate(page, choice, record->response->toString());
    return record;
}

/// Serves the engine's work items for one page.
class HostLoop {
public:
    explicit HostLoop(const Page& page)
        : m_page(page)
    {
    }

    /// The engine's workers release the page's buffers, when the client no longer waits.
    ~HostLoop()
    {
        const WakeUpBatch wakeUps;
        const DebugLogBatch placementLines;
        for (auto& text : m_fetchTexts)
            delBufferStack(std::move(text));
        delBufferStack(std::move(m_response));
    }

    /// Returns when the page has ended. The response, if the engine made one, lasts as long as this object.
    const BufferStack* manageWorkQueue()
    {
        while (!m_ended) {
            for (auto batch = mainCWorkQ().waitAndRetrieve(); !batch.empty(); batch = mainCWorkQ().retrieve()) {
                for (notifyCorvoStruct& item : batch)
                    processQueueEntry(item);
            }
            handOverFragments();
        }
        return m_response.get();
    }

private:
    struct FetchedFragment {
        ThreadState* job;
        std::unique_ptr<icapInfo> record;
    };

    void processQueueEntry(notifyCorvoStruct& item)
    {
        switch (item.type) {
        case tsi_work_type::Fetch: ESI_LOG("\nGot a fragment request\n"); return serveFetch(item);
        case tsi_work_type::CacheObject:
            ESI_LOG("\nGot a cache request: %s\n", m_page.route.path.c_str());
            return takeOffer(item);
        case tsi_work_type::Response:
            ESI_LOG("\nGot an ESI response\n");
            m_response = std::move(item.buffer);
            m_ended = true;
            return;
        default:
            ESI_LOG("Unknown node type: %d\n", static_cast<int>(item.type));
            // There is no application server to answer the page.
            m_ended |= item.type == tsi_work_type::ApplicationServer;
        }
    }

    void serveFetch(notifyCorvoStruct& item)
    {
        auto record = esiFragmentRequest(m_page, item.buffer ? item.buffer->flatten() : "", item.secure);
        m_fetchTexts.push_back(std::move(item.buffer));
        m_bytesHeldBack += record->response ? record->response->length() : 0;
        m_fetched.push_back({item.job, std::move(record)});
        if (m_bytesHeldBack > kMaxBytesHeldBack)
            handOverFragments();
    }

    /// Being deferred, a fragment waits until the worker can do no more with those before it. So their failures,
    /// cookies and includes come in the order of the fetches, however the two threads are timed.
    void handOverFragments()
    {
        const WakeUpBatch wakeUps;
        for (FetchedFragment& fragment : m_fetched) {
            fragment.job->defer();
            do_tsi_work(fragment.job, std::move(fragment.record));
        }
        m_fetched.clear();
        m_bytesHeldBack = 0;
    }

    void takeOffer(notifyCorvoStruct& item)
    {
        if (m_page.conf.cachesTrees() && item.cacheEntry)
            parseTreeCache().addTreeToCache(item.cacheTicket, std::move(item.cacheEntry), treeCacheLimits(m_page.conf),
                                            std::time(nullptr));
    }

    const Page& m_page;
    std::vector<FetchedFragment> m_fetched;
    int64_t m_bytesHeldBack = 0;
    bool m_ended = false;
    std::unique_ptr<BufferStack> m_response;
    std::vector<std::unique_ptr<BufferStack>> m_fetchTexts;
};

} // namespace

void logTemplate(const Page& page, const ProcessingChoice& choice, std::string_view response)
{
    esi_log("The template request uri: %s \n", page.route.path.c_str());
    esi_logBS("Template request buffer: \n", page.exchange.request().recordedText());
    esi_logBS("Template response buffer: \n", response);
    if (choice.byPath)
        esi_log("the icap_uri is: %s \n", templateProcessorUrl(*choice.kind).c_str());
}

void doEsiMagic(const Page& page, const ProcessingChoice& choice, std::unique_ptr<MetadataList> requestMetadata)
{
    publishPageMetadata(page, choice, std::move(requestMetadata));
    auto record = esiTemplateRequest(page, choice);
    gs connection{&page.client};
    do_tsi_work(get_tsi_state(&connection), std::move(record));

    HostLoop loop(page);
    const BufferStack* response = loop.manageWorkQueue();
    esi_logBS("Sending ESI processed response:\n", response);
    sendResponse(page.client, response);
}
