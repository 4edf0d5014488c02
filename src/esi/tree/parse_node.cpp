#include "esi/tree/parse_node.h"

#include "common/util/int32.h"
#include "esi/tree/root_parse_node.h"

namespace VCX::ESI {

void ParseNode::listParts(Parts& parts) const
{
    listOwnParts(parts);
    if (m_children)
        parts.push_back({"", m_children});
}

int32_t ParseNode::getCachedSize() const
{
    // A chain of operators may be of any depth, so the parts wait in a list and not on the stack.
    Parts waiting{{"", this, Part::Counted::FirstOnly}};
    int64_t size = 0;
    while (!waiting.empty()) {
        const Part part = waiting.back();
        waiting.pop_back();
        for (const ParseNode& node : Siblings<>{part.first}) {
            size += Node::nominalSize(node.m_type) + static_cast<int64_t>(node.countedTextLength());
            node.listParts(waiting);
            if (part.counted == Part::Counted::FirstOnly)
                break;
        }
    }
    return saturateToInt32(size);
}

std::size_t RootParseNode::heldBytes() const
{
    // What a node holds beyond its own object: its entry here, values, names, buffers. Measured as the heap that
    // cached trees of pages of tags, of text and of expressions hold: from 20 bytes a node for expressions to 65 for
    // text.
    constexpr std::size_t kHeapBytesPerNode = 32;
    return m_nodeBytes + (m_nodes.size() + 1) * kHeapBytesPerNode;
}

} // namespace VCX::ESI
