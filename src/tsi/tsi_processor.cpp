/*
 * Drives a page's tree through a chain of queued steps. A pass over the tree starts the includes,
 * and queueNextStep then picks what follows: handing listed failures up the tree, another pass,
 * serializing, or sleeping until a child reports. Work on the tree runs between beginStep and
 * endStep, which renew the size ceiling and abandon the page when it was reached. Failures and
 * late branches are held as plain pointers into the tree, so their nodes must outlive them.
 */
#include "tsi/tsi_processor.h"

#include "common/util/int32.h"
#include "tsi/esi_parse_tree.h"
#include "tsi/nodes/conditional_parse_node.h"
#include "tsi/nodes/include_parse_node.h"
#include "utils/buffers/buffer_stack.h"
#include "utils/debug_log.h"
#include "utils/system/native_stack.h"

using namespace OldTSI;

namespace {

/// A quarter of a worker's stack. The rest is for the tree that is entered last.
constexpr std::size_t kStackForNesting = std::size_t{4} << 20;

/// A function that calls itself twice fails exponentially often, each time with a message and a line in the log.
constexpr int kMaxFailures = 10000;

} // namespace

TSIProcessor::~TSIProcessor()
{
    DEBUG_VERBOSE(TSIPROCESSOR, "~TSIProcessor(%s) deleting pTreeRoot = %p \n", name().c_str(),
                  static_cast<void*>(m_tree.root.get()));
}

bool TSIProcessor::useCachedTree()
{
    const auto* cached = findCachedObject<EsiParseTree>();
    if (cached)
        m_tree = {.root = cached->root().clone()};
    return cached != nullptr;
}

bool TSIProcessor::parseTSI(const BufferStack& source)
{
    std::optional<Tree> tree = buildTree(source, *this);
    if (tree)
        m_tree = std::move(*tree);
    return tree.has_value();
}

std::unique_ptr<ParseNode> TSIProcessor::parseNested(const BufferStack& source)
{
    // The result of parseTSI needs no test: after a failure the nested root is still null, and
    // that is what the caller gets.
    TSIProcessor nested;
    nested.init(this, threadState(), transType());
    nested.parseTSI(source);
    return std::move(nested.m_tree.root);
}

void TSIProcessor::cacheParseTree()
{
    // The copy shares the page's blocks, and keeps them.
    if (m_tree.root)
        offerToCache(
            std::make_unique<EsiParseTree>(*m_tree.root, saturateToInt32(m_tree.heldBytes + output()->length())));
}

void TSIProcessor::fireIncludes(bool again)
{
    // Cleared before the pass, so that a source that arrives during it asks for one more.
    m_refire = false;
    if (ParseNode* root = m_tree.root.get()) {
        if (!again && debugEnabled(DebugSection::TSIPROCESSOR, DebugLevel::Detail))
            root->print(0);
        if (root->getNodeType() == NodeType::Text)
            features().set(Feature::NoMarkup);
        beginStep();
        root->process(*nameSpace(), *this);
        resumeLateBranches();
        endStep();
    }
    queueNextStep();
}

void TSIProcessor::resumeLateBranches()
{
    // Structures that suspend again stay listed for the next pass. Only processErrorCompletedChild
    // adds entries, so the list does not grow while it is being filtered.
    std::erase_if(m_lateBranches, [this](ConditionalParseNode* structure) {
        return structure->process(*nameSpace(), *this) != ProcessResult::Suspended;
    });
}

void TSIProcessor::scanCompletedChildList()
{
    beginStep();
    // A branch that takes a failure over may list more.
    for (std::size_t next = 0; next < m_completedNodes.size() && !pageFailed(); ++next)
        processErrorCompletedChild(m_completedNodes[next]);
    m_completedNodes.clear();
    endStep();
    queueNextStep();
}

// Climbs from the failed node to the root. `failure` is a copy because takeFailure may lengthen
// m_completedNodes, which can move its elements.
void TSIProcessor::processErrorCompletedChild(Failure failure)
{
    for (ParseNode* from = failure.node; ParseNode* above = from->parent(); from = above) {
        if (ConditionalParseNode* structure = ConditionalParseNode::asAsynchronous(*above)) {
            // The failure comes from a branch that the structure has already left. When two
            // includes of one branch fail, the first makes the structure move on and the second
            // ends here.
            const bool givenUpAlready = structure->getProcessedChild() != from;
            if (givenUpAlready)
                return;
            if (structure->takeFailure(*this)) {
                if (structure->getNodeState() == NodeStatus::Suspended)
                    m_lateBranches.push_back(structure);
                return;
            }
        }
        above->markFailed();
    }
    failPage(failure.status);
}

void TSIProcessor::handleChildNotification(RequestManager& child)
{
    auto& include = *child.includeContext<IncludeParseNode>();
    const bool succeeded = judgeChild(child, include.line(), include.urlText());
    include.complete(child.takeOutput(), child.status(), succeeded);
    if (include.isEvalSource())
        m_refire = true;
    else if (!succeeded)
        addCompletedNode(include, child.status());
    // A step that is still running calls queueNextStep at its own end, so only a sleeping page
    // needs waking.
    if (isAsleep())
        queueNextStep();
}

void TSIProcessor::addCompletedNode(ParseNode& node, int status)
{
    m_completedNodes.push_back({&node, status});
}

void TSIProcessor::queueNextStep()
{
    // Failures go first, since a replacement branch may start new includes that serializing has to
    // wait for. m_refire stays set meanwhile, so the further pass is only postponed.
    if (!m_completedNodes.empty())
        queueStep(Step::ScanFailedIncludes);
    else if (m_refire)
        queueStep(Step::EvaluateAgain);
    else if (pendingChildren() == 0)
        queueStep(Step::Serialize);
    else
        fallAsleep();
}

std::unique_ptr<BufferStack> TSIProcessor::takePageOutput()
{
    if (!m_tree.root)
        return takeOutput();
    auto page = std::make_unique<BufferStack>();
    OutputWriter out = writerInto(*page);
    beginStep();
    m_tree.root->serialize(out);
    endStep();
    return page;
}

Ref<DString> TSIProcessor::keepTextOf(DObject& value)
{
    Ref<DString> text = value.str();
    // Added before the test, so a text that is turned away counts too.
    m_copiedBytes += textOf(text.get()).size();
    return SizeCeiling::admitsText(m_copiedBytes) ? text : nullptr;
}

void TSIProcessor::beginStep()
{
    m_ceiling = {};
}

void TSIProcessor::endStep()
{
    // An abandoned page is abandoned again because a later failPage may have replaced its status
    // 500.
    if (m_abandoned || m_ceiling.reached())
        abandon();
}

void TSIProcessor::failPage(int status)
{
    setPageFailed();
    setStatus(status);
    if (++m_failureCount == kMaxFailures)
        abandon();
}

void TSIProcessor::abandon()
{
    m_abandoned = true;
    setPageFailed();
    setStatus(HttpStatus::InternalServerError);
}

bool TSIProcessor::mayContinue()
{
    if (m_ceiling.reached() || memoryUsageExceeded() || threadState().cpuUsageExceededInLongStep())
        abandon();
    return !m_abandoned;
}

bool TSIProcessor::mayRepeat()
{
    if (cpuUsageExceeded())
        abandon();
    return mayContinue();
}

bool TSIProcessor::mayNest()
{
    // The limit is 4 << 20 = 4194304 bytes already in use. After abandon, mayContinue returns
    // false through m_abandoned.
    if (stackInUse() > kStackForNesting)
        abandon();
    return mayContinue();
}
