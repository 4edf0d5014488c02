// A request's life: how it is made, changes its class, and ends.

#include "req_manager/request_manager.h"

#include "common/util/invariant.h"
#include "req_manager/diagnostics/request_messages.h"
#include "req_manager/factory/processor_factory.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/variables/tsi_name_space.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"

#include <atomic>
#include <utility>

namespace {

constexpr std::size_t kMaxNameLength = 127;

// Atomic because requests of different trees can be made and deleted on different workers at the
// same time.
constinit std::atomic<std::size_t> liveRequests = 0;

} // namespace

// Leaves the request without a place: `m_place.state` is null until `init` or `morph` sets it, and
// accessors such as `threadState` must not be used before then.
RequestManager::RequestManager()
    : m_debug(this)
{
    ++liveRequests;
}

RequestManager::~RequestManager()
{
    --liveRequests;
}

std::size_t RequestManager::liveCount()
{
    return liveRequests;
}

// A parent must have been through `init` or `morph` itself, since its root, depth, request number
// and name are read here. A child gets no variables from this method.
void RequestManager::init(RequestManager* parent, ThreadState& state, TransType transType)
{
    DEBUG_DETAIL(REQMANAGER, "RequestManager() constructor - pParent = %p pChild = %p\n", parent, this);
    m_place.parent = parent;
    m_place.state = &state;
    m_place.cpcode = getMetadata(Metadata::Cpcode);
    m_progress.transType = transType;
    if (parent) {
        m_place.root = &parent->getRootParent();
        m_place.depth = parent->m_place.depth + 1;
        m_place.requestNumber = parent->m_place.requestNumber;
        // The suffix is the parent's include count in hex: with a count of 10, a child of "1a2b"
        // is "1a2b.a". Nested includes raise that count too, so siblings' numbers can have gaps.
        // Very deep names are cut at the maximum length.
        m_place.name = formatText("%s.%x", parent->name().c_str(), parent->getNumIncludes()).substr(0, kMaxNameLength);
    } else {
        m_place.requestNumber = state.m_icapInfo->requestNumber;
        m_place.name = formatText("%x", m_place.requestNumber);
        m_nameSpace = std::make_shared<TsiNameSpace>();
        m_features.set(Feature::RootRequest);
    }
}

// Hands over everything that describes the request, but not `m_children`, `m_params` or the flags
// that belong to one processor. The source is only fit for deletion afterwards.
void RequestManager::morph(RequestManager& source)
{
    m_place = std::move(source.m_place);
    m_progress = std::move(source.m_progress);
    m_usage = source.m_usage;
    m_include = std::move(source.m_include);
    m_nameSpace = std::move(source.m_nameSpace);
    m_output = std::move(source.m_output);
    m_charset = std::move(source.m_charset);
    m_features = source.m_features;
    m_debug = std::move(source.m_debug);
    // The debug object still refers to the source after the move, and the source is about to be
    // deleted.
    m_debug.setRequest(this);

    // Overwrites the entry in the parent's list of children in place, so the parent's number of
    // pending children doesn't change. This needs a valid `amongSiblings`, which `init` does not
    // set.
    if (!isRoot())
        *m_place.amongSiblings = this;
    // Queued steps find their request through the state, so from here on they run on the
    // successor.
    m_place.state->m_requestManager = this;
}

RequestManager& RequestManager::morphInto(std::unique_ptr<RequestManager> successor)
{
    // Children hold plain pointers to this object as their parent, and perhaps as their root,
    // which would dangle once it is deleted.
    FRAG_ASSERT(m_children.empty());
    // Deletes this object on return, after `morph` has emptied it. The caller may go on only with
    // the returned reference.
    const std::unique_ptr<RequestManager> self(this);
    successor->morph(*this);
    return *successor.release();
}

RequestManager& RequestManager::getRootParent()
{
    return isRoot() ? *this : *m_place.root;
}

const RequestManager& RequestManager::getRootParent() const
{
    return isRoot() ? *this : *m_place.root;
}

bool RequestManager::hasCommonAncestry(const RequestManager* other) const
{
    return other && &other->getRootParent() == &getRootParent();
}

HttpHeaders& RequestManager::getRootParentHttpReqHeaders() const
{
    HttpHeaders* headers = getRootParent().requestHeaders();
    FRAG_ASSERT(headers != nullptr);
    return *headers;
}

bool RequestManager::checkSSLRequest() const
{
    const icapInfo* record = getRootParent().icap();
    return record && record->has(icapInfo::SecureClient);
}

DebuggedRequest::LogIdentity RequestManager::logIdentity() const
{
    return {getIncUrl(), name(), cpcode()};
}

bool RequestManager::rootIsDebugged() const
{
    return getRootParent().m_debug.isDebugging();
}

void RequestManager::keepDebugOutput()
{
    setStatus(HttpStatus::Ok);
    m_progress.debugOutputKept = true;
}

void RequestManager::finishWith(int status)
{
    setStatus(status);
    notifyParent();
}

void RequestManager::notifyParent()
{
    // Only notes the wish to end. The request has to outlive its children, because they report to
    // it.
    if (!m_children.empty()) {
        m_endsWithLastChild = true;
        return;
    }
    // The front of the chain is the current processor, so a size of 1 means that nothing follows.
    // Kept debug output has status 200 too, and needs its own flag to stop the chain.
    const bool succeeded = status() == HttpStatus::Ok && m_output && !m_progress.debugOutputKept;
    // On true this object has been deleted, so return without touching a member. On false it still
    // exists and reports its result in the usual way.
    if (succeeded && m_progress.chain.size() > 1 && daisyChain())
        return;

    // Must precede the report, since it can turn the status into a 500.
    checkOutputSize();
    if (isRoot())
        answerClient();
    else
        reportToParent();
}

bool RequestManager::daisyChain()
{
    const processorType next = m_progress.chain.removeNextProcessorType();
    const int32_t maximum = getMetadata(Metadata::MaxDaisyChains);
    // The count travels with `m_progress`, so it covers the whole chain: with a maximum of 2, the
    // third change is refused.
    if (++m_progress.daisyChainCount > maximum) {
        DEBUG_TRACE(REQMANAGER, "Exceeded maximum allowed number of daisy chains. Only %d allowed\n", maximum);
        setStatus(HttpStatus::InternalServerError);
        return false;
    }
    if (!checkProcessorAuthorized(next, m_place.state)) {
        request_messages::processorNotAuthorized(isRoot() ? m_debug : parent()->m_debug, /* line */ -1, next);
        setStatus(HttpStatus::InternalServerError);
        return false;
    }
    recordProcType(m_features, next);
    std::unique_ptr<RequestManager> successor = makeProcessor(next, ProcessorUse::DaisyChain);
    if (!successor) {
        DEBUG_TRACE(REQMANAGER, "Unknown daisy chain attempted.\n");
        return false;
    }

    // From here `this` is gone. The feature and the message are set before `processRequest`, which
    // may itself end and delete the new processor.
    RequestManager& processor = morphInto(std::move(successor));
    processor.childInit();
    processor.m_features.set(Feature::DaisyChained);
    request_messages::daisyChained(processor.m_debug, next);
    processor.processRequest();
    return true;
}

void RequestManager::extCleanUpProcessor()
{
    // Kept as a reference because the state is still needed after the request has been deleted.
    ThreadState& state = threadState();
    DEBUG_DETAIL(REQMANAGER, "extCleanUpProcessor(%s) pState = %p pRM = %p\n", name().c_str(), &state, this);
    printChildren();
    // A root has already logged itself and queued its ending item in `sendResponse`; a child does
    // both here, if there is a connection.
    if (isRoot()) {
        DEBUG_DETAIL(REQMANAGER, "extCleanUpProcessor() ROOT-PARENT nSuccess = %d\n",
                     static_cast<int>(tsi_work_type::RequestFinished));
    } else if (state.m_connection) {
        logRequest(status());
        appendCorvoWQ(makeEndingItem(tsi_work_type::RequestFinished));
    }
    DEBUG_DETAIL(REQMANAGER, "extCleanUpProcessor(%s) pState = %p SetupExitChainStart\n", name().c_str(), &state);
    // The pointer is cleared before the destructor runs, so the state never refers to a request
    // that is being destroyed.
    delete std::exchange(state.m_requestManager, nullptr);
    queueStep(&state, exitChainStart);
}
