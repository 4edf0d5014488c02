#pragma once

#include <cstdint>

namespace VCX::ESI::Node {

enum class Type : uint32_t {
    Node,
    Statement,
    Eval,
    Include,
    Text,
    Break,
    Return,
    Foreach,
    Expression,
    Conditional,
    When,
    Debug,
    FunctionDef,
    Assignment,
    Binary,
    Unary,
    Primary,
    Identifier,
    Literal,
    Function,
    Integer,
    String,
    List,
    Dictionary,
    Root,
    Empty,
    Try,
    Throw,
    TextExpression,
    Namespace,
};

/// The display name; "Unknown" for a number that names no type.
const char* typeName(Type type);

/// What one node of the type counts for in the parse-tree cache, without its parts. The figures are nominal, so
/// that a cache size means the same on every platform.
int32_t nominalSize(Type type);

} // namespace VCX::ESI::Node
