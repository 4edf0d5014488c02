#pragma once

#include "tsi/nodes/parse_node.h"

namespace OldTSI {

/// Ends the innermost loop.
class BreakParseNode final : public ConcreteNode<BreakParseNode> {
public:
    explicit BreakParseNode(int line)
        : ConcreteNode(NodeType::Break, line)
    {
    }

    /// The loop that it ends; null in a function that has none of its own around it.
    ParseNode* findLoopParent() const { return findAncestor(NodeType::ForEach); }

private:
    ProcessResult run(TsiNameSpace&, TSIProcessor&) override { return ProcessResult::Break; }
};

} // namespace OldTSI
