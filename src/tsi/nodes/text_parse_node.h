#pragma once

#include "tsi/nodes/bool_exp_parse_node.h"
#include "utils/buffers/buffer_stack.h"

namespace OldTSI {

/// Literal text, of the page or in an expression. It shares the page's blocks.
class TextParseNode : public ConcreteNode<TextParseNode, BoolExpParseNode> {
public:
    explicit TextParseNode(BufferStack text = {}, NodeType type = NodeType::Text);
    TextParseNode(const TextParseNode& other);

    /// A node in which a loop collects output.
    static std::unique_ptr<TextParseNode> processedAndEmpty();

    void serialize(OutputWriter& out) override;
    Ref<DObject> getPyObject() override;
    Truth getBoolRes() const override { return truthOf(!m_text.empty()); }
    void print(int level) const override;

    BufferStack& text() { return m_text; }

protected:
    ProcessResult run(TsiNameSpace&, TSIProcessor&) override { return ProcessResult::Done; }

private:
    BufferStack m_text;
};

/// A number literal. Its text stays as it was written.
class NumParseNode final : public ConcreteNode<NumParseNode, TextParseNode> {
public:
    explicit NumParseNode(BufferStack digits)
        : ConcreteNode(std::move(digits), NodeType::Num)
    {
    }

    Ref<DObject> getPyObject() override { return BoolExpParseNode::getPyObject(); }
    Truth getBoolRes() const override { return BoolExpParseNode::getBoolRes(); }
    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
};

} // namespace OldTSI
