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

private:
    ProcessResult run(TsiNameSpace&, TSIProcessor&) override { return ProcessResult::Break; }
};

} // namespace OldTSI
