#pragma once

// A tree is shared between workers, so the values of its literals are counted atomically.

#include "esi/tree/parse_node.h"
#include "markup/syntax/syntax_tree.h"
#include "pyemul/dint.h"
#include "pyemul/dstring.h"
#include "utils/allocators/pooled_object.h"

#include <string>
#include <string_view>

namespace VCX::ESI {

struct ESIBuiltIn;

/// As a statement, an assignment is carried out, and a reference or a call writes its value into the page.
class Expression : public Statement {
protected:
    using Statement::Statement;
};

/// An operand that needs no parentheses.
class PrimaryExpression : public Expression {
protected:
    using Expression::Expression;
};

class LiteralExpression : public PrimaryExpression {
protected:
    using PrimaryExpression::PrimaryExpression;
};

class StringExpression final : public LiteralExpression, public PooledObject<StringExpression> {
public:
    explicit StringExpression(std::string_view text)
        : LiteralExpression(Node::Type::String)
        , m_value(DString::newDString(text))
    {
        m_value->shareBetweenThreads();
    }

    std::string_view getText() const { return m_value->view(); }
    const Ref<DString>& getValue() const { return m_value; }

private:
    Ref<DString> m_value;
};

class IntegerExpression final : public LiteralExpression, public PooledObject<IntegerExpression> {
public:
    explicit IntegerExpression(int32_t value)
        : LiteralExpression(Node::Type::Integer)
        , m_value(DInt::newDInt(value))
    {
        m_value->shareBetweenThreads();
    }

    int32_t getInteger() const { return m_value->asLong(); }
    const Ref<DInt>& getValue() const { return m_value; }

private:
    Ref<DInt> m_value;
};

/// Its children are the items.
class ListExpression final : public LiteralExpression, public PooledObject<ListExpression> {
public:
    explicit ListExpression(const ParseNode* items)
        : LiteralExpression(Node::Type::List, items)
    {
    }
};

/// Its children are keys and values in turn.
class DictionaryExpression final : public LiteralExpression, public PooledObject<DictionaryExpression> {
public:
    explicit DictionaryExpression(const ParseNode* entries)
        : LiteralExpression(Node::Type::Dictionary, entries)
    {
    }
};

/// `$(name{subkey}|default)`; the subkey and the default may be null.
class IdentifierExpression final : public PrimaryExpression {
public:
    IdentifierExpression(std::string_view name, const Expression* subkey, const Expression* fallback)
        : PrimaryExpression(Node::Type::Identifier)
        , m_name(name)
        , m_subkey(subkey)
        , m_default(fallback)
    {
    }

    const std::string& getName() const { return m_name; }
    const Expression* getSubkey() const { return m_subkey; }
    const Expression* getDefault() const { return m_default; }

private:
    void listOwnParts(Parts& parts) const override
    {
        parts.insert(parts.end(), {{"subkey", m_subkey}, {"default", m_default}});
    }

    std::string m_name;
    const Expression* m_subkey;
    const Expression* m_default;
};

/// `$name(params)`
class FunctionExpression final : public PrimaryExpression, public PooledObject<FunctionExpression> {
public:
    FunctionExpression(std::string_view name, const ListExpression& params, const ESIBuiltIn* builtIn)
        : PrimaryExpression(Node::Type::Function)
        , m_name(name)
        , m_params(params)
        , m_builtIn(builtIn)
    {
    }

    const std::string& getName() const { return m_name; }
    const ListExpression& getParams() const { return m_params; }
    /// The built-in function of that name, or null. A function that the page defines hides it.
    const ESIBuiltIn* getBuiltIn() const { return m_builtIn; }

private:
    void listOwnParts(Parts& parts) const override { parts.push_back({"params", &m_params}); }

    std::string m_name;
    const ListExpression& m_params;
    const ESIBuiltIn* m_builtIn;
};

/// The text of an attribute or of a `set` body: the texts of its pieces, joined.
class TextExpression final : public PrimaryExpression, public PooledObject<TextExpression> {
public:
    explicit TextExpression(const ParseNode* pieces)
        : PrimaryExpression(Node::Type::TextExpression)
        , m_pieces(pieces)
    {
    }

    Siblings<Expression> getExpressionList() const { return {m_pieces}; }

private:
    void listOwnParts(Parts& parts) const override { parts.push_back({"text", m_pieces, Part::Counted::FirstOnly}); }

    const ParseNode* m_pieces;
};

/// `set`, `assign`, or a `param` of an include. The subkey may be null.
class AssignmentExpression final : public Expression, public PooledObject<AssignmentExpression> {
public:
    AssignmentExpression(std::string_view name, const Expression* subkey, const Expression& value, bool xsltParam)
        : Expression(Node::Type::Assignment)
        , m_name(name)
        , m_subkey(subkey)
        , m_value(value)
        , m_xsltParam(xsltParam)
    {
    }

    const std::string& getName() const { return m_name; }
    const Expression* getSubkey() const { return m_subkey; }
    const Expression& getValue() const { return m_value; }
    /// The value goes to the request's parameters, not to a variable.
    bool isXSLTParam() const { return m_xsltParam; }

private:
    void listOwnParts(Parts& parts) const override
    {
        parts.insert(parts.end(), {{"subkey", m_subkey}, {"value", &m_value}});
    }

    std::string m_name;
    const Expression* m_subkey;
    const Expression& m_value;
    bool m_xsltParam;
};

class UnaryExpression final : public Expression, public PooledObject<UnaryExpression> {
public:
    UnaryExpression(const Expression& operand, markup::Operator op)
        : Expression(Node::Type::Unary)
        , m_operand(operand)
        , m_op(op)
    {
    }

    const Expression& getOperand() const { return m_operand; }
    markup::Operator getOp() const { return m_op; }

private:
    void listOwnParts(Parts& parts) const override { parts.push_back({"operand", &m_operand}); }

    const Expression& m_operand;
    markup::Operator m_op;
};

} // namespace VCX::ESI
