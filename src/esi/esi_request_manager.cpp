/*
 * Runs a page of the second engine in queued steps. The tree comes from the host's cache or from
 * the parser, and m_processor runs it. A run that waits for an eval leaves its stack in
 * m_suspended and goes on once the child has answered; other includes only fill their streams, and
 * those that fail gather in m_completedList. goOnOrSleep chooses the next step after a run, a scan
 * or an answer.
 */
#include "esi/esi_request_manager.h"

#include "common/util/int32.h"
#include "esi/features/esi_features_cmgr.h"
#include "esi/parser/esi_parser.h"
#include "esi/tree/esi_parse_tree.h"
#include "utils/debug_log.h"

namespace VCX::ESI {

ESIRequestManager::~ESIRequestManager()
{
    if (m_ownTree)
        DEBUG_VERBOSE(TSIPROCESSOR, "~ESIRequestManager(%s) deleting pTreeRoot = %p \n", name().c_str(), m_root);
}

void ESIRequestManager::processRequest()
{
    features().set(Feature::SecondGenerationEsi);
    readFromCorvoAsync("ESIRequestManager");
}

bool ESIRequestManager::useCachedTree()
{
    const EsiParseTree* cached = findCachedObject<EsiParseTree>();
    if (!cached)
        return false;
    m_root = &cached->root();
    // m_root points into the cached object, so this reference has to be held as long as the tree
    // is used.
    m_sharedTree = icap()->cachedObject;
    return true;
}

bool ESIRequestManager::parseTSI(const BufferStack& source)
{
    ParseOutcome outcome = ESI::parsePage(source, isSingleByte() ? std::nullopt : std::optional(charset()), debug());
    m_featuresUsed.add(outcome.features);
    m_ownTree = std::move(outcome.root);
    m_root = m_ownTree.get();
    if (!m_root && offersTree())
        DEBUG_WARNING(TSIPROCESSOR, "ESIRequestManager::cacheParseTree() parse tree is null for pRM = %s\n",
                      name().c_str());
    return m_root != nullptr;
}

void ESIRequestManager::cacheParseTree()
{
    // The tree shares the page's blocks, and keeps them.
    const int64_t size = static_cast<int64_t>(m_ownTree->heldBytes()) + output()->length();
    // The size is taken before the move empties m_ownTree. m_root stays valid, because only the
    // owner of the tree changes.
    m_sharedTree = offerToCache(std::make_unique<EsiParseTree>(std::move(m_ownTree), saturateToInt32(size)));
    FRAG_ASSERT(m_sharedTree);
}

void ESIRequestManager::fireIncludes(bool again)
{
    if (!again)
        m_processor = std::make_unique<ESIProcessor>(*this, *m_root, m_featuresUsed);
    // Taking the stack leaves m_suspended null, so that run can store it again if this turn
    // suspends too.
    run(again ? std::move(m_suspended) : m_processor->createContextStack());
    goOnOrSleep();
}

void ESIRequestManager::run(std::unique_ptr<ContextStack> stack)
{
    if (m_processor->process(*stack) == ESIProcessor::Status::StatusSuspended)
        m_suspended = std::move(stack);
}

void ESIRequestManager::handleChildNotification(RequestManager& child)
{
    IncludeRequest& include = *child.includeContext<IncludeRequest>();
    include.responseCode = child.status();
    const bool showsFailure = include.responseCode == HttpStatus::InternalServerError && debug().isDebugging();
    if (child.output() && (include.responseCode == HttpStatus::Ok || showsFailure))
        include.outputStream->insert(*child.output());

    if (include.eval) {
        // A run that failed while it started the include waits for nothing.
        if (m_suspended)
            return queueStep(Step::EvaluateAgain);
    } else if (judgeChild(child, include.line, include.url)) {
        include.contextStack.reset();
    } else {
        DEBUG_VERBOSE(TSIPROCESSOR, "ESIRequestManager::notify() pChildTS = %p pParentTS = %p\n", &child.threadState(),
                      &threadState());
        addCompletedNode(include);
    }
    // fireIncludes and scanCompletedChildList end with the same call, so only a sleeping page
    // needs it here.
    if (isAsleep())
        goOnOrSleep();
}

void ESIRequestManager::scanCompletedChildList()
{
    // Stops when an except branch suspends, with that include already taken off the list; the rest
    // wait for the next scan. Once the page has failed, the remaining ones are only dropped.
    for (; !m_completedList.empty() && !m_suspended; m_completedList.pop_front()) {
        if (!pageFailed())
            processErrorCompletedChild(*m_completedList.front());
    }
    goOnOrSleep();
}

void ESIRequestManager::processErrorCompletedChild(IncludeRequest& include)
{
    if (include.contextStack)
        return run(std::move(include.contextStack));
    // No stack means no except branch to enter, so the failure becomes that of the page.
    setPageFailed();
    setStatus(include.responseCode);
    if (!debug().isDebugging())
        include.outputStream->clearAndLock();
}

void ESIRequestManager::goOnOrSleep()
{
    // Failed includes come before waiting, but not during a suspended run, since handling one can
    // start another run.
    if (!m_suspended && !m_completedList.empty())
        queueStep(Step::ScanFailedIncludes);
    else if (pendingChildren() > 0)
        fallAsleep();
    else
        queueStep(Step::Serialize);
}

std::unique_ptr<BufferStack> ESIRequestManager::takePageOutput()
{
    return m_processor->detatchOutputStream();
}

void ESIRequestManager::listPageVariables(std::string& listing)
{
    if (m_processor)
        m_processor->outputNamespaceVariables(listing);
}

void ESIRequestManager::serialize()
{
    ESIFeaturesCmgr::instance()->update(m_featuresUsed);
    PageProcessor::serialize();
}

} // namespace VCX::ESI
