/*
 * Plays the host around the engine: it hands over a page, answers the fetches that the engine asks
 * for, and collects the response. TestHost::serve publishes the metadata, starts the work and
 * leaves the exchange to runUntilAnswered, which takes items from the main work queue and returns
 * answers through do_tsi_work. Afterwards it waits for the worker before it looks for leftovers.
 * Trees that the engine offers are kept in m_cache and given back with later records of the same
 * key. A single deadline is shared with a watching thread, so pages must be served one at a time.
 */
#include "support/test_host.h"

#include "pyemul/dobject.h"
#include "req_manager/request_manager.h"
#include "req_manager/steps/request_steps.h"
#include "scheduler/async_thread_factory.h"
#include "scheduler/job_factories.h"
#include "scheduler/runtime.h"
#include "server_core/metadata.h"
#include "utils/system/heap_watch.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"
#include "utils/text/split.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <set>
#include <thread>

namespace test {
namespace {

constexpr std::time_t kPatienceSeconds = 60;

/// When the page that is being served must have ended; 0 between pages.
constinit std::atomic<std::time_t> deadline = 0;

void watchDeadline()
{
    for (;; std::this_thread::sleep_for(std::chrono::seconds(1))) {
        // Reads the deadline once. With two reads, a page ending in between could pass the test
        // for 0 and then be compared with 0, which would raise a false alarm.
        const std::time_t limit = deadline;
        const bool pageEndsInTime = limit == 0 || std::time(nullptr) <= limit;
        FRAG_ASSERT(pageEndsInTime);
    }
}

/// Returns when the worker has finished what it is doing and, if `tree` is given, has nothing of that tree left to do.
/// Without a tree, it also waits for what the worker queued for itself while finishing, such as the deletion of a
/// finished page's buffers: those go into the queue behind the first probe, and before a second one.
void waitForWorker(int queueId, RequestManager* tree = nullptr)
{
    static constexpr Step probe = [](ThreadState* job, void* done, void*, void*, int) {
        // While the tree still has other work, the probe queues itself again, so the worker can
        // run those jobs in between.
        if (!pMainTF->amIAlone(*job, nullptr))
            return queueStep(job, job->getCallback(), done);
        // The job lets go of the tree before it posts, because the waiting thread may carry on at
        // once, and its semaphore with it.
        job->m_requestManager = nullptr;
        static_cast<Semaphore*>(done)->post();
        return kJobFinished;
    };
    for (int round = 0; round < (tree ? 1 : 2); ++round) {
        Semaphore done;
        auto* job = new ThreadState(queueId);
        job->m_requestManager = tree;
        queueStep(job, probe, &done);
        done.wait();
    }
}

// An unset kind means that no rule matched, which leaves the decision to the caller. The chain is
// filled only from an Edge-Control value containing "->".
struct Choice {
    std::optional<processorType> kind;
    std::string chain;
};

struct NamedKind {
    std::string_view text;
    processorType kind;
};

constexpr NamedKind kEdgeControlKinds[] = {
    {"esi", ESI_PROCESSOR},           {"tsi", ESI_PROCESSOR},   {"xslt", XSLT_PROCESSOR},
    {"ombrizer", OMBRIZER_PROCESSOR}, {"noop", NOOP_PROCESSOR},
};
// Matched anywhere in the path, with the first fitting row winning.
constexpr NamedKind kPathParts[] = {{".xml", XSLT_PROCESSOR}, {".xsl", XSLT_PROCESSOR}, {".noop", NOOP_PROCESSOR}};
/// Each is the beginning of a path and the path of the kind's processor URL.
constexpr NamedKind kProcessorPaths[] = {
    {"/zps", ZPS_PROCESSOR},           {"/noop", NOOP_PROCESSOR}, {"/vqs", VQS_PROCESSOR},
    {"/ombrizer", OMBRIZER_PROCESSOR}, {"/xslt", XSLT_PROCESSOR}, {"/tsip", ESI_PROCESSOR},
};

template <typename Table, typename Test>
std::optional<processorType> findKind(const Table& table, Test test)
{
    const auto row = std::ranges::find_if(table, test, &NamedKind::text);
    return row != std::end(table) ? std::optional(row->kind) : std::nullopt;
}

// Decides in falling order of precedence: the answer's own kind, Edge-Control, a fragment's XML
// type, a part of the path, and the beginning of the path. Each later rule is tried only while the
// kind is still unset.
Choice chooseProcessor(const Answer& answer, const Message& response, std::string_view target, bool isFragment)
{
    Choice choice;
    // Needs a name of its own because the pieces below are views and the string must outlive the
    // loop.
    const std::string edgeControl = response.header("Edge-Control").value_or("");
    for (const std::string_view item : Pieces(edgeControl, ',')) {
        const SplitText setting = splitAtFirst(ascii::trimLeft(item), '=');
        if (setting.before != "vcx" || !setting.after)
            continue;
        // For "max-age=5, vcx=tsi->noop" the first item is skipped, and the second gives
        // ESI_PROCESSOR, as its value starts with "tsi", and the chain "tsi->noop". A later vcx
        // item replaces the kind, even with none if its value is unknown.
        choice.kind = findKind(kEdgeControlKinds, [&](auto name) { return setting.after->starts_with(name); });
        if (item.find("->") != item.npos)
            choice.chain = *setting.after;
    }
    // Overrides the kind alone; a chain from Edge-Control stays in force.
    if (answer.kind)
        choice.kind = answer.kind;

    const std::optional<std::string> type = response.header("Content-Type");
    // The type must match exactly, so "text/xml; charset=utf-8" does not count here.
    if (!choice.kind && isFragment && (type == "text/xml" || type == "application/xml"))
        choice.kind = XSLT_PROCESSOR;
    // Without its query, so that "/a?x=.xml" is not taken for an XML path.
    const std::string_view path = splitAtFirst(target, '?').before;
    if (!choice.kind)
        choice.kind = findKind(kPathParts, [&](auto part) { return path.find(part) != path.npos; });
    // Only the first four rows choose by path; "/xslt" and "/tsip" serve for the processor URL
    // alone. Keep this count in step with the order of the table.
    if (!choice.kind)
        choice.kind =
            findKind(std::span(kProcessorPaths).first(4), [&](auto start) { return path.starts_with(start); });
    return choice;
}

// Splits the text as if it had arrived in pieces: "abcde" with size 2 becomes "ab", "cd" and "e".
// Size 0 gives one segment, and an empty text gives none.
std::unique_ptr<BufferStack> inSegments(std::string_view text, std::size_t size)
{
    auto buffer = BufferStack::NewBufferStack();
    // The step is fixed before the loop shortens the text, and the clamp covers a shorter last
    // piece.
    for (const std::size_t step = size > 0 ? size : text.size(); !text.empty();
         text.remove_prefix(std::min(step, text.size())))
        buffer->adopt(std::string(text.substr(0, step)));
    return buffer;
}

// Returns the middle word of the request line, "/a" for "GET /a HTTP/1.0". It is a view into the
// message, which must live as long as the result.
std::string_view targetOf(const Message& request)
{
    return splitAtFirst(splitAtFirst(request.firstLine, ' ').after.value_or(""), ' ').before;
}

Fetch readFetch(const notifyCorvoStruct& item)
{
    Fetch fetch(item.buffer->toString());
    fetch.url = fetch.header("Host").value_or("").append(targetOf(fetch));
    fetch.maxwait = item.maxwait;
    fetch.secure = item.secure;
    return fetch;
}

void readResponse(std::string text, Response& response)
{
    // Assigns only the Message part, so fetches and faults gathered earlier remain in the
    // response.
    static_cast<Message&>(response) = Message(std::move(text));
    response.status = ascii::parseInt32(splitAtFirst(response.firstLine, ' ').after.value_or("")).value;
}

void readEnding(const notifyCorvoStruct& item, Response& response)
{
    readResponse(item.buffer ? item.buffer->toString() : "", response);
    response.ending = item.type;
    response.messages = item.debugText;
    response.features = item.featuresText;
    response.featureBits = item.featureBits;
}

} // namespace

// Does nothing while the engine runs, so a test that needs its own configuration must call this
// before the first page is served.
void startEngine(const std::string& configPath, const std::string& debugLogPath)
{
    if (isRuntimeRunning())
        return;
    PyEmulInit();
    const bool started = startRuntime({requestLayerHooks(), configPath, debugLogPath});
    FRAG_ASSERT(started);
    std::thread(watchDeadline).detach();
    // The last jobs run before a leak checker looks. A request that is still alive may be blocking a worker.
    std::atexit([] {
        if (RequestManager::liveCount() == 0)
            std::thread(stopRuntime).join(); // This thread's own variables are gone by now.
    });
}

Response TestHost::serve(const Answer& page, const Request& request)
{
    startEngine();
    const std::string pageText = toText(page, request.method != "HEAD");
    const Choice choice = chooseProcessor(page, Message(pageText), request.target, false);
    // A page that needs no processor never reaches the engine; its own text is the response.
    if (choice.kind == NOOP_PROCESSOR) {
        Response unprocessed;
        readResponse(pageText, unprocessed);
        return unprocessed;
    }

    auto settings = std::make_shared<MetadataList>();
    for (const auto& [name, value] : metadata) {
        // Stops at a misspelt component name, which would otherwise leave the page running without
        // the intended setting.
        FRAG_ASSERT(findComponentType(name) != Metadata::Unknown);
        settings->setRequestMetaDataByName(name, value);
    }
    if (!choice.chain.empty())
        settings->setRequestMetaDataComponent(Metadata::VcxFull, choice.chain);
    // There is no server list, so the page sees just this host's metadata and the defaults,
    // whatever an earlier test published.
    publishMetadata(nullptr, std::move(settings));

    gs connection;
    // Set before the work starts and cleared only after the last wait, so that a worker stuck
    // while finishing is noticed too.
    deadline = std::time(nullptr) + kPatienceSeconds;
    std::unique_ptr<icapInfo> record = makePageRecord(pageText, request, choice.kind.value_or(ESI_PROCESSOR));
    record->downstreamTtl = page.downstreamTtl;
    do_tsi_work(get_tsi_state(&connection), std::move(record));
    Response response = runUntilAnswered();

    // The response can arrive before the worker has cleaned up. Without this wait the checks below
    // could count a request that is about to go.
    waitForWorker(getMetadata(Metadata::AssignedThread));
    deadline = 0;
    if (const std::size_t alive = RequestManager::liveCount())
        response.fault += formatText("%zu requests outlive the page. ", alive);
    if (!mainCWorkQ().retrieve().empty())
        response.fault += "A work item follows the page's end. ";
    return response;
}

int64_t TestHost::cachedBytes() const
{
    int64_t bytes = 0;
    for (const auto& [key, entry] : m_cache)
        bytes += entry->object->size();
    return bytes;
}

// Empties the cache and returns once the workers concerned have finished what the release left
// them to do. Their numbers are collected first, as the entries are gone after clear().
void TestHost::forgetCachedObjects()
{
    std::set<int> workers;
    for (const auto& [key, entry] : m_cache)
        workers.insert(entry->worker);
    m_cache.clear();
    for (const int worker : workers)
        waitForWorker(worker);
}

// Compares the size recorded for the cached objects with the heap that is freed when they go. The
// host is taken by value, so the caller's cache and settings stay as they were.
CacheFootprint measureCachedObjects(TestHost host, const Answer& page)
{
    host.cachesTrees = true;
    host.serve(page);
    // The response has already been destroyed here, so its memory is not mistaken for that of the
    // cached objects.
    const int64_t withObjects = heapInUse();
    const int64_t recorded = host.cachedBytes();
    host.forgetCachedObjects();
    return {recorded, withObjects - heapInUse()};
}

std::unique_ptr<icapInfo> TestHost::makeRecord(const std::string& url, const std::string& response) const
{
    auto record = std::make_unique<icapInfo>();
    record->uri = url;
    record->response = inSegments(response, segmentSize);
    if (cachesTrees) {
        record->flags = icapInfo::OfferParseObjects | icapInfo::UseCachedObject;
        // The key holds everything that the host varies between trees: a changed text or metadata
        // value leads to a different entry and not to a stale tree.
        record->cacheTicket.key = url + response;
        for (const auto& [name, value] : metadata)
            record->cacheTicket.key += name + value;
        if (const auto hit = m_cache.find(record->cacheTicket.key); hit != m_cache.end())
            record->cachedObject = hit->second;
    }
    return record;
}

std::unique_ptr<icapInfo> TestHost::makePageRecord(const std::string& page, const Request& request,
                                                   processorType kind) const
{
    // Looks the table up in reverse, from kind to path: ESI_PROCESSOR gives "/tsip". A kind
    // without a row fails the assertion.
    const auto path = std::ranges::find(kProcessorPaths, kind, &NamedKind::kind);
    FRAG_ASSERT(path != std::end(kProcessorPaths));
    std::unique_ptr<icapInfo> record = makeRecord(request.target, page);
    record->processorUrl = processorUrl.value_or("http://localhost:9090" + std::string(path->text));
    record->request = inSegments(toText(request), segmentSize);
    record->clientAddress = kClientAddress;
    record->geo = request.geo;
    // Added with |= because makeRecord may already have set the cache flags.
    if (request.secure)
        record->flags |= icapInfo::SecureClient;
    return record;
}

// Alternates between collecting work items and answering fetches until an item ends the page. In
// normal order, everything collected is answered at once, so each round begins by blocking for new
// items. In reverse order, only the newest fetch is answered per round: for a, b and c, the
// answers go to c, b and a, and a fetch that c's answer sets off comes before b.
Response TestHost::runUntilAnswered()
{
    Response response;
    std::vector<std::pair<ThreadState*, std::size_t>> unanswered; // Each job with the index of its fetch.
    for (bool ended = false; !ended;) {
        const bool workerIsIdle = !unanswered.empty();
        // With a fetch still open, blocking for an item could last forever, as the worker may have
        // nothing more to say. Waiting for its tree to fall idle instead makes the plain
        // retrieve() below see all it has asked for.
        if (workerIsIdle)
            waitForWorker(getMetadata(Metadata::AssignedThread), unanswered.back().first->m_requestManager);
        for (notifyCorvoStruct& item : workerIsIdle ? mainCWorkQ().retrieve() : mainCWorkQ().waitAndRetrieve()) {
            if (ended)
                response.fault += "A work item follows the page's end. ";
            if (item.type == tsi_work_type::Fetch) {
                // Stores an index and not a pointer, since the vector of fetches may move its
                // elements as it grows.
                unanswered.emplace_back(item.job, response.fetches.size());
                response.fetches.push_back(readFetch(item));
            } else if (item.type == tsi_work_type::CacheObject) {
                m_cache[item.cacheTicket.key] = std::move(item.cacheEntry);
                ++response.cacheOffers;
            } else if (item.type == tsi_work_type::Response || item.type == tsi_work_type::ApplicationServer) {
                readEnding(item, response);
                ended = true;
            }
        }

        // The last fetch is the last only once the worker has asked for all that it asks for now.
        if (answersInReverse && !workerIsIdle)
            continue;
        // The range from here to the end is answered and then erased: the last fetch alone in
        // reverse order, otherwise all of them.
        const auto due = answersInReverse && !unanswered.empty() ? unanswered.end() - 1 : unanswered.begin();
        for (auto next = due; next != unanswered.end(); ++next)
            answerFetch(next->first, response.fetches[next->second]);
        unanswered.erase(due, unanswered.end());
    }
    return response;
}

void TestHost::answerFetch(ThreadState* job, const Fetch& fetch) const
{
    const Answer answer = findAnswer(fetch);
    const std::string text = toText(answer, !fetch.firstLine.starts_with("HEAD "));
    Choice choice = chooseProcessor(answer, Message(text), targetOf(fetch), true);

    std::unique_ptr<icapInfo> record = makeRecord(fetch.url, text);
    // A ZPS_PROCESSOR choice that comes only from the path is not passed on; the answer must name
    // it for the engine to be told.
    if (choice.kind && (answer.kind || choice.kind != ZPS_PROCESSOR))
        record->hostKind = *choice.kind;
    record->processorChain = std::move(choice.chain);
    record->downstreamTtl = answer.downstreamTtl;
    for (const std::string& rule : answer.rules)
        record->tagFilters.push_back(ombrizer_filter_tag_parse(rule).value());
    do_tsi_work(job, std::move(record));
}

// A request line without a method is refused before anything else, then the respond callback may
// answer, and then the origin table is searched. What is left gets a 404.
Answer TestHost::findAnswer(const Fetch& fetch) const
{
    if (fetch.firstLine.starts_with(' '))
        return {.raw = "HTTP/1.0 400 Bad Request\r\n\r\n"};
    if (std::optional<Answer> answer = respond ? respond(fetch) : std::nullopt)
        return *answer;

    for (const std::string_view url : {std::string_view(fetch.url), targetOf(fetch)}) {
        for (const std::string_view key : {url, splitAtFirst(url, '?').before}) {
            if (const auto row = origin.find(std::string(key)); row != origin.end())
                return row->second;
        }
    }
    return {"no such page", HttpStatus::NotFound};
}

} // namespace test
