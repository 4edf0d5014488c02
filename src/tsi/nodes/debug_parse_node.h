#pragma once

#include "tsi/nodes/parse_node.h"
#include "tsi/tsi_processor.h"

namespace OldTSI {

/// Turns debugging on, where metadata allows a page to do so.
class DebugParseNode final : public ConcreteNode<DebugParseNode> {
public:
    DebugParseNode()
        : ConcreteNode(NodeType::Debug, kNoLine)
    {
    }

private:
    ProcessResult run(TsiNameSpace&, TSIProcessor& page) override
    {
        if (page.debug().allowsDebuggingTag())
            page.debug().turnDebuggingOn();
        return ProcessResult::Done;
    }
};

} // namespace OldTSI
