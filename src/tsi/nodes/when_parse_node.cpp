/*
 * Runs one branch of a choice: the test decides whether the children are processed, and its stored
 * outcome later decides whether they are written.
 */
#include "tsi/nodes/when_parse_node.h"

#include "utils/debug_log.h"

namespace OldTSI {

ProcessResult WhenParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    // A resumed branch must not test again; it relies on the `m_outcome` of its first run.
    if (!isResuming()) {
        m_test->evaluate(ns, page);
        m_outcome = m_test->getBoolRes();
        if (m_outcome == Truth::False)
            return ProcessResult::False;
    }
    for (ParseNode* child = getProcessedChild(); child; child = getNextProcChild()) {
        if (const ProcessResult result = child->process(ns, page); interruptsParent(result))
            return result;
    }
    return ProcessResult::Done;
}

void WhenParseNode::serialize(OutputWriter& out)
{
    // An undecided test lets the children run, but they are written only for `True`.
    if (m_outcome == Truth::True)
        serializeChildren(out);
}

void WhenParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d  WhenParseNode content:", level);
    m_test->print(level + 1);
    ParseNode::print(level);
}

} // namespace OldTSI
