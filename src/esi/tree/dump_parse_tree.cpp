#include "esi/tree/dump_parse_tree.h"

#include "esi/tree/parse_node.h"

#include <ostream>

namespace VCX::ESI {

void dumpParseTree(std::ostream& out, const ParseNode* node, int depth, const char* label)
{
    for (int level = 0; level < depth; ++level)
        out << "|   ";
    out << "|---";
    if (!node) {
        out << "NULL node\n";
        return;
    }
    out << Node::typeName(node->getType()) << " [" << node->getCachedSize() << " bytes] (" << node << ") " << label
        << '\n';

    ParseNode::Parts parts;
    node->listParts(parts);
    for (const ParseNode::Part& part : parts) {
        for (const ParseNode& member : Siblings<>{part.first})
            dumpParseTree(out, &member, depth + 1, part.label);
    }
}

} // namespace VCX::ESI
