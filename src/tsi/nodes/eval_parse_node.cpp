/*
 * Gets a text, parses it into a child tree and runs that tree. The text is either given at once or
 * fetched by an include, in which case the node suspends and run is entered again after the fetch.
 * Whether there are children tells run if parsing is already done, so a tree that suspends is
 * resumed and not parsed twice. A failed fetch goes to the nearest asynchronous conditional that
 * can take it, else to the page.
 */
#include "tsi/nodes/eval_parse_node.h"

#include "markup/messages.h"
#include "server_core/metadata.h"
#include "tsi/nodes/conditional_parse_node.h"
#include "tsi/nodes/output_writer.h"
#include "tsi/tsi_processor.h"
#include "utils/debug_log.h"

namespace OldTSI {

namespace {

/// Evals that bring further evals make one tree of many documents, and serializing or deleting it recurses through all.
constexpr int kMaxAncestors = 10000;

/// Not the copy that an enclosing `try` works on.
TsiNameSpace& getRealNameSpace(TSIProcessor& page)
{
    return *page.nameSpace();
}

// Counts by a loop up the parents, so the check itself needs no deep recursion. A node with 10000
// ancestors still passes; one with 10001 does not.
bool liesTooDeep(const ParseNode& node)
{
    int ancestors = 0;
    for (const ParseNode* above = node.parent(); above; above = above->parent())
        ++ancestors;
    return ancestors > kMaxAncestors;
}

} // namespace

EvalParseNode::EvalParseNode(BufferStack source)
    : ConcreteNode(NodeType::Eval, kNoLine)
    , m_source(std::move(source))
{
}

EvalParseNode::EvalParseNode(std::unique_ptr<IncludeParseNode> include)
    : ConcreteNode(NodeType::Eval, kNoLine)
    , m_include(std::move(include))
{
}

EvalParseNode::EvalParseNode(const EvalParseNode& other)
    : ConcreteNode(other)
    , m_source(other.m_source, 0)
    , m_include(other.m_include)
{
}

ProcessResult EvalParseNode::run(TsiNameSpace&, TSIProcessor& page)
{
    page.features().set(Feature::EvalUsed);
    if (!isMetadataOn(Metadata::EsiEnableEval)) {
        page.debug().addMsg(TsiDebug::Section::Eval, TsiDebug::Severity::Error, markup::Message::kEvalDisabled);
        page.failPage();
        return ProcessResult::Done;
    }

    // The scope handed to run is ignored on purpose, so assignments in the text outlast the branch
    // or function around it.
    TsiNameSpace& requestScope = getRealNameSpace(page);
    if (children().empty()) {
        if (m_include) {
            m_include->process(requestScope, page);
            if (m_include->getNodeState() == NodeStatus::IncludeFired)
                return ProcessResult::Suspended;
            if (!takeFetchedSource(page))
                return ProcessResult::Done;
        }
        parseSource(page);
    }
    // There is still no child when the page allowed no nesting; the node then ends quietly.
    return children().empty() ? ProcessResult::Done : getProcessedChild()->process(requestScope, page);
}

bool EvalParseNode::takeFetchedSource(TSIProcessor& page)
{
    // Without a wait there has been no fetch: the include was refused.
    if (!isResuming()) {
        page.failPage();
        return false;
    }
    // The status must be checked before the include is serialized, so that the body of an error
    // reply is not parsed as a source.
    if (const int status = m_include->status(); status != HttpStatus::Ok) {
        if (!processError(status))
            page.failPage(status);
        return false;
    }

    uint64_t copiedBytes = 0;
    OutputWriter source(m_source, copiedBytes);
    m_include->serialize(source);
    // A fetch that succeeds but writes nothing fails the page, without a status.
    if (!source.wasWritten())
        page.failPage();
    return source.wasWritten();
}

bool EvalParseNode::processError(int status)
{
    // Keeps `branch` one step below the node being tested, so that it can be compared with the
    // conditional's current branch. A `choose` on the way is passed over.
    for (ParseNode* branch = this; branch->parent(); branch = branch->parent()) {
        if (ConditionalParseNode* conditional = ConditionalParseNode::asAsynchronous(*branch->parent())) {
            // This part of the tree belongs to a branch that is no longer the current one.
            // Recording the failure would give up the wrong branch.
            if (conditional->getProcessedChild() != branch)
                return false;
            // Only records the failure. run then returns Done, and the conditional acts on the
            // record when the branch ends.
            conditional->failRunningBranch(status);
            return true;
        }
    }
    return false;
}

void EvalParseNode::parseSource(TSIProcessor& page)
{
    // The depth is tested before parsing, since each nested text would make the tree deeper still.
    if (liesTooDeep(*this))
        page.abandon();
    else if (page.mayNest())
        addChild(page.parseNested(m_source));
}

void EvalParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d  EvalParseNode content:", level);
    ParseNode::print(level);
}

} // namespace OldTSI
