#pragma once

#include "tsi/nodes/include_parse_node.h"
#include "utils/buffers/buffer_stack.h"

namespace OldTSI {

/// Parses a text and runs it as a part of the page, on the request's own variables wherever it stands. The tree of
/// the text becomes its child. A text that does not parse shows nothing, and the page goes on.
class EvalParseNode final : public ConcreteNode<EvalParseNode> {
public:
    explicit EvalParseNode(BufferStack source);
    /// The node stays suspended until `include` has fetched the text.
    explicit EvalParseNode(std::unique_ptr<IncludeParseNode> include);
    EvalParseNode(const EvalParseNode& other);

    void serialize(OutputWriter& out) override { serializeChildren(out); }
    /// As an include, one that fetches its text.
    bool awaitsFragment() const override { return m_include || ParseNode::awaitsFragment(); }
    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
    bool takeFetchedSource(TSIProcessor& page);
    bool processError(int status);
    void parseSource(TSIProcessor& page);

    BufferStack m_source;
    Subtree<IncludeParseNode> m_include;
};

} // namespace OldTSI
