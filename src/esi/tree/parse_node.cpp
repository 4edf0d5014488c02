#include "esi/tree/parse_node.h"

#include "common/util/int32.h"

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

} // namespace VCX::ESI
