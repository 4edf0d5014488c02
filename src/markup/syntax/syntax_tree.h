#pragma once

// A page as it was written. The parser makes this tree, an engine's builder walks it once to make the engine's own,
// and then it is dropped. Everything in it belongs to the `ParsedPage` that it came from.

#include "req_manager/fetch/fetch_options.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace markup {

/// Nodes in page order, linked through their `next`.
template <class Node>
struct Chain {
    struct Iterator {
        const Node* node;
        const Node& operator*() const { return *node; }
        void operator++() { node = node->next; }
        bool operator==(const Iterator&) const = default;
    };

    Iterator begin() const { return {first}; }
    Iterator end() const { return {nullptr}; }
    bool empty() const { return size == 0; }

    void append(Node* node)
    {
        (last ? last->next : first) = node;
        last = node;
        ++size;
    }

    Node* first;
    Node* last;
    std::size_t size;
};

/// A run of text, less the backslashes that escaped something and the line feeds of an attribute value.
///
/// Wherever the tree holds the text that stood before a tag or before the end of the page, the pointer is null when
/// there was none or only a lone line feed or carriage return. Before a `$` nothing is dropped, and in the second
/// generation it is never null.
struct Text {
    std::string_view bytes;
    /// Where the page holds exactly these bytes; unset when something was dropped from the run.
    std::optional<std::size_t> pageOffset;
    int line; ///< Of the token that ended the run.
};

enum class Operator : uint8_t {
    Negate,
    Complement,
    Not,
    BitAnd,
    BitOr,
    BitXor,
    LogicalAnd,
    LogicalOr,
    ShiftRight,
    ShiftLeft,
    Less,
    Greater,
    Equal,
    LessEqual,
    GreaterEqual,
    NotEqual,
    Has,
    HasIgnoringCase,
    Matches,
    MatchesIgnoringCase,
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    Range,
};

struct Expression;

/// A quoted string, a bare word or a piece of an attribute's text; may be empty.
struct StringLiteral {
    const Text* text;
};

struct NumberLiteral {
    const Text* digits;
};

/// `$(name{key}|fallback)`
struct VariableReference {
    const Text* name;
    const Expression* key;      ///< or null
    const Expression* fallback; ///< or null
};

/// The arguments of a call, the items of a list, or the keys and values of a dictionary in turn.
struct Items {
    Chain<Expression> items;
    int firstItemLine; ///< Where the first item (or pair) was complete; 0 without items.
};

struct Call : Items {
    const Text* name;
};
struct ListLiteral : Items {};
struct DictionaryLiteral : Items {};

struct Operation {
    Operator op;
    const Expression* left;  ///< The only operand of a prefix operator.
    const Expression* right; ///< Null for a prefix operator.
};

/// The one or more pieces of an attribute's text or of a `set` body: literals, references and calls.
/// In the second generation an attribute's text always ends with a literal, which may be empty.
struct Texts {
    Chain<Expression> pieces;
};

struct Expression {
    std::variant<StringLiteral, NumberLiteral, VariableReference, Call, ListLiteral, DictionaryLiteral, Operation,
                 Texts>
        form;
    /// The scanner's line when the parser completed the node. For a reference: when its name and key were complete.
    int line;
    /// Levels in this subtree; 1 for a leaf. Brackets and prefix operators nest less than 10000 deep, but `1+1+1...`
    /// leans left without limit: a builder must refuse such a depth or follow `left` in a loop.
    int depth;
    /// The text before the `$` of a reference or call that is a piece of `Texts`, else null.
    const Text* preText;
    Expression* next;
};

struct Statement;

/// What stands between a start tag and its end tag.
struct Body {
    Chain<Statement> statements;
    const Text* trailingText; ///< Before the end tag.
};

/// A part of a `try` or a `choose`.
struct Branch {
    const Text* preText;
    const Expression* test; ///< Only for `when`.
    const Text* matchName;  ///< Only for `when`, and may be null there.
    Body body;
    int line;
    Branch* next;
};

/// `set`, `assign` or `param`. It has a name and at least one of `value` and `bodyText`.
struct Assignment {
    const Text* name;
    const Expression* key; ///< or null; always null for a `param`
    /// The `value` attribute; without one, the expression of an `assign` body or the `Texts` of a `set` body.
    const Expression* value;
    /// The text before the end tag: the whole value, or what follows the `Texts`. Null beside a `value` attribute.
    const Text* bodyText;
    int line;
    Assignment* next;
};

/// The checked attributes of an `include` or of an empty `eval`. Absent ones are null or empty.
/// All expressions but `vcx` are `Texts`; `src` and `alt` have the line of their end. In the first generation
/// `method`, `entity` and the header commands have exactly one piece.
struct IncludeAttributes {
    const Expression* src; ///< Never null.
    const Expression* alt;
    const Expression* stylesheet;
    const Expression* method;
    const Expression* entity;
    const Expression* vcx;
    Chain<Expression> removeHeaders;
    Chain<Expression> setHeaders;
    Chain<Expression> appendHeaders;
    std::string_view ttl; ///< In the first generation a bare number already has its "s".
    int32_t maxwait = kNoMaxwait;
    NoStore noStore;
    bool continueOnError;
};

struct Remove {};
struct Comment {};
struct Language {};
struct Debug {};
struct Break {};
struct Throw {};

/// `<esi:text>`
struct TextBlock {
    const Text* text; ///< Null as before a tag.
};

/// `<!--esi ... -->`
struct Hidden {
    Body body;
};

struct VarsBlock {
    Body body;
};

/// A reference or a call that writes its value into the page; `<esi:vars name="x"/>` is the reference `$(x)`.
struct Insertion {
    const Expression* expression;
};

struct Try {
    const Branch* attempt;
    const Branch* except; ///< or null
};

struct Choose {
    Chain<Branch> whens;
    const Branch* otherwise; ///< or null
};

struct Include {
    const IncludeAttributes* attributes;
    Chain<Assignment> params;
};

/// `<esi:eval src="..."/>`
struct EvalInclude {
    const IncludeAttributes* attributes;
};

/// `<esi:eval>...</esi:eval>`
struct EvalBlock {
    const Text* source; ///< Never null; may be empty.
};

/// `set` or `assign`
struct SetVariable {
    const Assignment* assignment;
};

struct Foreach {
    const Expression* item; ///< or null
    const Expression* collection;
    Body body;
};

struct FunctionDefinition {
    const Text* name;
    Body body;
};

struct Return {
    const Expression* value; ///< or null
};

/// Statements nest less than 5000 deep.
struct Statement {
    std::variant<Remove, Comment, Language, Debug, Break, Throw, TextBlock, Hidden, VarsBlock, Insertion, Try, Choose,
                 Include, EvalInclude, EvalBlock, SetVariable, Foreach, FunctionDefinition, Return>
        form;
    const Text* preText; ///< The page text before the start tag or the `$`.
    int line;            ///< Where the statement ends.
    Statement* next;
};

} // namespace markup
