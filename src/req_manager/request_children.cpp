// A request's children: how they are made, started and heard from.

#include "common/util/invariant.h"
#include "pyemul/dstring.h"
#include "req_manager/fetch/child_query.h"
#include "req_manager/fetch/fetch_processor.h"
#include "req_manager/http/http_headers.h"
#include "req_manager/request_manager.h"
#include "req_manager/url/authority.h"
#include "req_manager/variables/tsi_name_space.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"

RequestManager* RequestManager::createChild(Include include)
{
    incNumIncludes();
    if (!checkRCBounds())
        return nullptr;
    m_features.set(Feature::HasChildren);

    RequestManager& child = addChildState(std::make_unique<FetchProcessor>());
    const TsiNameSpace* scope = include.scope ? include.scope.get() : nameSpace();
    child.m_nameSpace = scope ? scope->clone() : std::make_shared<TsiNameSpace>();
    child.m_progress.chain = include.chain;

    if (const HttpHeaders* request = requestHeaders())
        include.query = formChildQuery(std::move(include.query), request->getQueryString());
    // A relative URL in a fragment that came over TLS names that same server.
    include.https |= m_include.https && include.host == m_include.host;
    include.params = m_params;
    child.m_include = std::move(include);
    return &child;
}

RequestManager& RequestManager::adoptChild(std::unique_ptr<RequestManager> child, processorType type)
{
    child->m_progress.chain = ProcessorChain(type);
    return addChildState(std::move(child));
}

RequestManager& RequestManager::addChildState(std::unique_ptr<RequestManager> owned)
{
    RequestManager& child = *owned.release();
    auto* state = new ThreadState(threadState().getQueueId());
    state->m_requestManager = &child;
    child.init(this, *state, TransType::Fetch);
    child.m_place.amongSiblings = m_children.insert(m_children.end(), &child);
    return child;
}

void RequestManager::removeChildState(RequestManager& child)
{
    m_children.erase(child.m_place.amongSiblings);
}

void RequestManager::startChild(RequestManager& child)
{
    child.queueOnTreeWorker(extProcessRequest);
}

void RequestManager::reportToParent()
{
    RequestManager& parent = *m_place.parent;
    m_features.joinChildFeatures(getRootParent().m_features, &parent.m_features);
    parent.removeChildState(*this);
    const bool awaited = parent.isSynchronous();
    if (!parent.m_endsWithLastChild)
        parent.handleChildNotification(*this);
    else if (parent.m_children.empty())
        parent.queueNotifyParent();

    chargeRunningStep(m_place.state);
    extCleanUpProcessor();
    if (awaited)
        parent.wakeWaitingThread();
}

void RequestManager::handleChildNotification(RequestManager&)
{
    FRAG_ASSERT(!"a processor that makes children handles their reports");
}

void RequestManager::printChildren() const
{
    DEBUG_VERBOSE(REQMANAGER, "RequestManager::printChildren(%s) BEGIN pState = %p\n", name().c_str(), m_place.state);
    for (const RequestManager* child : m_children)
        DEBUG_VERBOSE(REQMANAGER, "child(%s) pState = %p\n", child->name().c_str(), child->m_place.state);
    DEBUG_VERBOSE(REQMANAGER, "RequestManager::printChildren(%s) END pState = %p\n", name().c_str(), m_place.state);
}

bool RequestManager::insertParam(DObject* name, DObject* value)
{
    if (!name || !value) {
        DEBUG_VERBOSE(REQMANAGER, "RequestManager::insertParam - got a null name/value\n");
        return false;
    }
    DEBUG_VERBOSE(REQMANAGER, "RequestManager::insertParam key = %.*s value  = %.*s\n", FORMAT_VIEW(textOf(name)),
                  FORMAT_VIEW(textOf(value)));
    // A child keeps the parameters as they were when it was made.
    DDict::writable(m_params).setItem(name, value);
    return true;
}

std::string RequestManager::getIncUrl(bool withScheme) const
{
    if (isRoot())
        return requestHeaders()->getUri();

    return withScheme ? schemePrefix(checkSSLRequest()) + m_include.makeUrl() : m_include.makeUrl();
}
