/*
 * Runs the branches of a conditional in order until one stands, and shows that one. A `choose`
 * moves on when a branch says that it is false; the other kinds move on when a failure has been
 * recorded against the running branch. Such a failure comes either from inside, through
 * failRunningBranch while processAsync is at work, or later through takeFailure. Both ways lead
 * through moveToNextBranch, which starts the next branch on a new copy of the snapshot.
 */
#include "tsi/nodes/conditional_parse_node.h"

#include "markup/messages.h"
#include "req_manager/variables/tsi_name_space.h"
#include "tsi/nodes/output_writer.h"
#include "tsi/tsi_processor.h"
#include "utils/debug_log.h"

namespace OldTSI {

using enum TsiDebug::Section;
using enum TsiDebug::Severity;

ConditionalParseNode* ConditionalParseNode::asAsynchronous(ParseNode& node)
{
    if (node.getNodeType() != NodeType::Conditional)
        return nullptr;
    auto& conditional = static_cast<ConditionalParseNode&>(node);
    return conditional.m_kind == Kind::Choose ? nullptr : &conditional;
}

ProcessResult ConditionalParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    if (m_kind == Kind::Choose)
        return processSync(ns, page);
    if (isResuming())
        return processAsync(page);

    // Two copies are needed: the branch changes its own, and the snapshot stays as it was for the
    // branches after it.
    m_snapshot = ns.clone();
    m_branchScope = m_snapshot->clone();
    DEBUG_DETAIL(TSIPROCESSOR, "ConditionalParseNode::processAsync setting new snapshot namespace = %p\n",
                 static_cast<const void*>(m_snapshot.get()));
    const uint64_t includesBefore = page.includeCount();
    const ProcessResult result = processAsync(page);
    // Without an include the branch cannot fail any more, and the page need not go on sharing its variables.
    if (page.includeCount() == includesBefore) {
        m_snapshot.reset();
        m_branchScope.reset();
    }
    return result;
}

ProcessResult ConditionalParseNode::processSync(TsiNameSpace& ns, TSIProcessor& page)
{
    for (ParseNode* branch = getProcessedChild(); branch; branch = getNextProcChild()) {
        if (const ProcessResult result = branch->process(ns, page); result != ProcessResult::False)
            return result;
    }
    return ProcessResult::Done;
}

ProcessResult ConditionalParseNode::processAsync(TSIProcessor& page)
{
    while (ParseNode* branch = getProcessedChild()) {
        const ProcessResult result = branch->process(*m_branchScope, page);
        // A suspended branch is left alone even if a failure is already recorded; that is looked
        // at once the branch has ended. A branch that ended as False without a recorded failure
        // still stands.
        if (result == ProcessResult::Suspended || !m_branchFailure)
            return interruptsParent(result) ? result : ProcessResult::Done;

        const int status = *m_branchFailure;
        if (!moveToNextBranch(page)) {
            // The failure leaves this node with the status of its last branch, as no branch
            // remains to take it.
            page.addCompletedNode(*this, status);
            return ProcessResult::False;
        }
    }
    return ProcessResult::Done;
}

bool ConditionalParseNode::takeFailure(TSIProcessor& page)
{
    const bool taken = moveToNextBranch(page);
    // The loop or function that a break or return was meant for has ended long ago.
    const bool suspended = processAsync(page) == ProcessResult::Suspended;
    // This runs outside process(), so the state has to be set by hand.
    setNodeState(suspended ? NodeStatus::Suspended : NodeStatus::Complete);
    // Tells only whether the first failure was taken. If the new branch fails at once and is the
    // last, processAsync has already reported that through addCompletedNode.
    return taken;
}

bool ConditionalParseNode::moveToNextBranch(TSIProcessor& page)
{
    page.debug().addMsg(Eval, Info, markup::Message::kNextBranch, line());
    // The mark must be set before getNextProcChild moves on, or it would hit the next branch.
    getProcessedChild()->markFailed();
    m_branchFailure.reset();
    if (getNextProcChild()) {
        m_branchScope = m_snapshot->clone();
        return true;
    }
    // A `try` without an `except` swallows the failure: it is not marked as failed itself, and the
    // page sees nothing of it.
    if (m_kind == Kind::TryWithoutExcept)
        return true;
    markFailed();
    page.debug().addMsg(Eval, Info, markup::Message::kAllBranchesFailed, line());
    return false;
}

void ConditionalParseNode::serialize(OutputWriter& out)
{
    ParseNode* branch = getProcessedChild();
    if (branch && !hasFailed())
        branch->serialize(out);
    if (!out.isDebugging())
        return;
    // An enclosing conditional can mark this node as failed while a branch here still stands. That
    // branch then gives its debugging output only.
    if (branch && hasFailed())
        branch->debugSerialize(out);
    debugSerialize(out);
}

void ConditionalParseNode::debugSerialize(OutputWriter& out)
{
    if (m_kind == Kind::Choose)
        return;
    // The children before the current one are those given up: with the third branch running the
    // index is 2, and branches 0 and 1 are written.
    for (std::size_t givenUp = 0; givenUp < processedChildIndex(); ++givenUp)
        children()[givenUp]->debugSerialize(out);
}

void ConditionalParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d  ConditionalParseNode -Sync flag status: %d\n", level,
                 m_kind == Kind::Choose);
    ParseNode::print(level);
}

} // namespace OldTSI
