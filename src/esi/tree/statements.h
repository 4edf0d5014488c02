#pragma once

// A body is a chain of statements and text nodes; an empty one is null.

#include "esi/tree/expressions.h"
#include "utils/buffers/buffer_stack.h"

#include <optional>
#include <utility>

namespace VCX::ESI {

/// Page text, sharing the blocks of the page that it was parsed from.
class TextParseNode final : public ParseNode, public PooledObject<TextParseNode> {
public:
    explicit TextParseNode(BufferStack text)
        : ParseNode(Node::Type::Text)
        , m_text(std::move(text))
    {
    }

    const BufferStack& getText() const { return m_text; }

private:
    BufferStack m_text;
};

/// A statement that is nothing but its type.
template <Node::Type type>
class BareStatement final : public Statement, public PooledObject<BareStatement<type>> {
public:
    BareStatement()
        : Statement(type)
    {
    }
};

using BreakStatement = BareStatement<Node::Type::Break>;
using DebugStatement = BareStatement<Node::Type::Debug>;
using ThrowStatement = BareStatement<Node::Type::Throw>;

class ReturnStatement final : public Statement, public PooledObject<ReturnStatement> {
public:
    explicit ReturnStatement(const Expression* expression)
        : Statement(Node::Type::Return)
        , m_expression(expression)
    {
    }

    /// May be null.
    const Expression* getExpression() const { return m_expression; }

private:
    void listOwnParts(Parts& parts) const override { parts.push_back({"value", m_expression}); }

    const Expression* m_expression;
};

/// Also what an include's `alt` and `onerror` become.
class TryStatement final : public Statement, public PooledObject<TryStatement> {
public:
    TryStatement(const ParseNode* attempt, const ParseNode* except)
        : Statement(Node::Type::Try)
        , m_attempt(attempt)
        , m_except(except)
    {
    }

    const ParseNode* getAttempt() const { return m_attempt; }
    const ParseNode* getExcept() const { return m_except; }

private:
    void listOwnParts(Parts& parts) const override
    {
        parts.push_back({"attempt", m_attempt, Part::Counted::FirstOnly});
        parts.push_back({"except", m_except, Part::Counted::FirstOnly});
    }

    const ParseNode* m_attempt;
    const ParseNode* m_except;
};

/// Its children are the body.
class ForeachStatement final : public Statement, public PooledObject<ForeachStatement> {
public:
    ForeachStatement(const Expression* item, const Expression& collection, const ParseNode* body)
        : Statement(Node::Type::Foreach, body)
        , m_item(item)
        , m_collection(collection)
    {
    }

    /// Gives the name of the loop's variable; may be null.
    const Expression* getItem() const { return m_item; }
    const Expression& getCollection() const { return m_collection; }

private:
    void listOwnParts(Parts& parts) const override
    {
        parts.insert(parts.end(), {{"item", m_item}, {"collection", &m_collection}});
    }

    const Expression* m_item;
    const Expression& m_collection;
};

/// Its children are the body.
class FunctionDefStatement final : public Statement, public PooledObject<FunctionDefStatement> {
public:
    FunctionDefStatement(std::string_view name, const ParseNode* body)
        : Statement(Node::Type::FunctionDef, body)
        , m_name(name)
    {
    }

    const std::string& getName() const { return m_name; }

private:
    std::string m_name;
};

/// Defines all the functions of a page, wherever they stood: it is the page's first statement.
class NamespaceParseNode final : public ParseNode, public PooledObject<NamespaceParseNode> {
public:
    explicit NamespaceParseNode(const ParseNode* functions)
        : ParseNode(Node::Type::Namespace)
        , m_functions(functions)
    {
    }

    Siblings<FunctionDefStatement> getFunctions() const { return {m_functions}; }

private:
    void listOwnParts(Parts& parts) const override { parts.push_back({"function", m_functions}); }

    const ParseNode* m_functions;
};

/// A `when`, or without a test an `otherwise`. Its children are the body.
class WhenStatement final : public Statement, public PooledObject<WhenStatement> {
public:
    WhenStatement(const Expression* test, const ParseNode* body, std::optional<std::string> matchName)
        : Statement(Node::Type::When, body)
        , m_test(test)
        , m_matchName(std::move(matchName))
    {
    }

    const Expression* getTest() const { return m_test; }
    const std::optional<std::string>& getMatchName() const { return m_matchName; }

private:
    void listOwnParts(Parts& parts) const override { parts.push_back({"test", m_test}); }

    const Expression* m_test;
    std::optional<std::string> m_matchName;
};

/// `choose`
class ConditionalStatement final : public Statement, public PooledObject<ConditionalStatement> {
public:
    ConditionalStatement(const ParseNode* whens, const WhenStatement* otherwise)
        : Statement(Node::Type::Conditional)
        , m_whens(whens)
        , m_otherwise(otherwise)
    {
    }

    Siblings<WhenStatement> getWhens() const { return {m_whens}; }
    /// May be null.
    const WhenStatement* getOtherwise() const { return m_otherwise; }

private:
    void listOwnParts(Parts& parts) const override
    {
        parts.insert(parts.end(), {{"when", m_whens}, {"otherwise", m_otherwise}});
    }

    const ParseNode* m_whens;
    const WhenStatement* m_otherwise;
};

} // namespace VCX::ESI
