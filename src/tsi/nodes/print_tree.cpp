/*
 * Writes a parse tree to standard output by walking it depth first, each parent ahead of its
 * children, with the recursion depth deciding how many bars stand before a node's type name and
 * address.
 */
#include "tsi/nodes/print_tree.h"

#include "tsi/nodes/parse_node.h"

#include <cstdio>

namespace OldTSI {

namespace {

const char* nameOf(NodeType type)
{
    switch (type) {
    case NodeType::None: break;
    case NodeType::Text: return "NODE_TYPE_TEXT";
    case NodeType::Num: return "NODE_TYPE_NUM";
    case NodeType::Keeps: return "NODE_TYPE_KEEPS";
    case NodeType::Include: return "NODE_TYPE_INLCUDE";
    case NodeType::Conditional: return "NODE_TYPE_CONDITIONAL";
    case NodeType::Var: return "NODE_TYPE_VAR";
    case NodeType::InsertVar: return "NODE_TYPE_INSERTVAR";
    case NodeType::SetVar: return "NODE_TYPE_SETVAR";
    case NodeType::BoolExp: return "NODE_TYPE_BOOLEXP";
    case NodeType::Func: return "NODE_TYPE_FUNC";
    case NodeType::When: return "NODE_TYPE_WHEN";
    case NodeType::Debug: return "NODE_TYPE_DEBUG";
    case NodeType::ForEach: return "NODE_TYPE_FOREACH";
    case NodeType::Eval: return "NODE_TYPE_EVAL";
    case NodeType::FuncDef: return "NODE_TYPE_FUNCDEF";
    case NodeType::Return: return "NODE_TYPE_RETURN";
    case NodeType::Break: return "NODE_TYPE_BREAK";
    }
    // `None` breaks out of the switch to here, and a value outside the enumeration falls through
    // to the same place.
    return "none";
}

void indent(int depth)
{
    // Depth 0 draws just the branch mark; depth 2 draws two bars and then the mark.
    for (int level = 0; level < depth; ++level)
        std::fputs("|   ", stdout);
    std::fputs("|---", stdout);
}

} // namespace

void print_tree(const ParseNode* node, int depth)
{
    // Null prints without indentation and ends the recursion.
    if (!node) {
        std::puts("node null");
        return;
    }
    indent(depth);
    std::printf("%s (%p)\n", nameOf(node->getNodeType()), static_cast<const void*>(node));
    for (const auto& child : node->children())
        print_tree(child.get(), depth + 1);
}

} // namespace OldTSI
