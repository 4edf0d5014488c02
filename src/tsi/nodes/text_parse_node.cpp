/*
 * Supplies the leaves of the tree, texts and number literals, which carry their bytes in a buffer
 * and hand them out as a value or as output.
 */
#include "tsi/nodes/text_parse_node.h"

#include "pyemul/dint.h"
#include "pyemul/pystring.h"
#include "tsi/nodes/output_writer.h"
#include "utils/debug_log.h"

namespace OldTSI {

TextParseNode::TextParseNode(BufferStack text, NodeType type)
    : ConcreteNode(type, kNoLine)
    , m_text(std::move(text))
{
}

TextParseNode::TextParseNode(const TextParseNode& other)
    : ConcreteNode(other)
    , m_text(other.m_text, 0)
{
}

std::unique_ptr<TextParseNode> TextParseNode::processedAndEmpty()
{
    auto node = std::make_unique<TextParseNode>();
    // `serialize` asks `wasProcessed`, so the node starts out complete and can be written without
    // having been run.
    node->setNodeState(NodeStatus::Complete);
    return node;
}

void TextParseNode::serialize(OutputWriter& out)
{
    if (wasProcessed())
        out.write(m_text);
}

Ref<DObject> TextParseNode::getPyObject()
{
    return pystring(m_text);
}

void TextParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d  TextParseNode content:\n", level);
    ParseNode::print(level);
}

ProcessResult NumParseNode::run(TsiNameSpace&, TSIProcessor&)
{
    // The integer becomes the value, while `serialize` goes on writing `m_text`: `007` has the
    // value 7 but is shown as `007`.
    m_pPythonObj = DInt::newDInt(text().atoi(0, text().length()));
    return ProcessResult::Done;
}

void NumParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d  NumParseNode content:", level);
    ParseNode::print(level);
}

} // namespace OldTSI
