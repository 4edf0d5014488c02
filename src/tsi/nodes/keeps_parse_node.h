#pragma once

#include "tsi/nodes/bool_exp_parse_node.h"

namespace OldTSI {

/// A sequence: a body, or a text made of several pieces. Its value is the text of its children.
class KeepsParseNode final : public ConcreteNode<KeepsParseNode, BoolExpParseNode> {
public:
    KeepsParseNode()
        : ConcreteNode(NodeType::Keeps, kNoLine)
    {
    }

    void serialize(OutputWriter& out) override { serializeChildren(out); }
    void debugSerialize(OutputWriter& out) override { debugSerializeChildren(out); }
    Ref<DObject> getPyObject() override;
    Truth getBoolRes() const override { return truthOf(!getProcessedChild()); }
    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
};

} // namespace OldTSI
