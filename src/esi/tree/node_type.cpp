/*
 * Holds one table, indexed by the value of `Type`, that gives a node type its display name and its
 * nominal cache size. `ParseNode::getCachedSize` adds up these sizes over the nodes it counts.
 */
#include "esi/tree/node_type.h"

#include <iterator>

namespace VCX::ESI::Node {
namespace {

constexpr int32_t kCommonSize = 28;

struct TypeFacts {
    const char* name;
    int32_t ownSize; ///< Beyond `kCommonSize`.
};

/// In the order of `Type`.
constexpr TypeFacts kTypes[] = {
    {"Node", 0},
    {"Statement", 0},
    {"EvalStatment", 40},
    {"IncludeStatement", 76},
    {"TextParseNode", 0},
    {"BreakStatemnet", 28},
    {"ReturnStatement", 32},
    {"ForeachStatement", 36},
    {"Expression", 0},
    {"ConditionalStatement", 36},
    {"WhenStatement", 36},
    {"DebugStatement", 28},
    {"FunctionDefStatement", 32},
    {"AssignmentExpression", 44},
    {"BinaryExpression", 80},
    {"UnaryExpression", 36},
    {"PrimaryExpression", 0},
    {"IdentifierExpression", 44},
    {"LiteralExpression", 0},
    {"FunctionExpression", 40},
    {"IntegerExpression", 0},
    {"StringExpression", 32},
    {"ListExpression", 0},
    {"DictionaryExpression", 0},
    {"RootParseNode", 40},
    {"EmptyStatement", 28},
    {"TryStatement", 36},
    {"ThrowStatement", 28},
    {"TextExpression", 32},
    {"Namespace", 32},
};
// Catches a missing or extra row, but not two swapped ones: a new type needs its row at the same
// position as in the enum.
static_assert(std::size(kTypes) == static_cast<uint32_t>(Type::Namespace) + 1);

} // namespace

const char* typeName(Type type)
{
    const auto index = static_cast<uint32_t>(type);
    return index < std::size(kTypes) ? kTypes[index].name : "Unknown";
}

// `type` must be an enumerator, since unlike `typeName` this does not check the index. An
// `Include` counts 28 + 76 = 104.
int32_t nominalSize(Type type)
{
    return kCommonSize + kTypes[static_cast<uint32_t>(type)].ownSize;
}

} // namespace VCX::ESI::Node
