#pragma once

#include "tsi/nodes/bool_exp_parse_node.h"

namespace OldTSI {

/// A branch of a `choose`; its children are the body. `process` gives `False` when the branch is not taken.
class WhenParseNode final : public ConcreteNode<WhenParseNode> {
public:
    WhenParseNode(int line, Expression test)
        : ConcreteNode(NodeType::When, line)
        , m_test(std::move(test))
    {
    }

    void serialize(OutputWriter& out) override;
    void debugSerialize(OutputWriter& out) override { debugSerializeChildren(out); }
    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;

    Expression m_test;
    Truth m_outcome = Truth::Undecided;
};

} // namespace OldTSI
