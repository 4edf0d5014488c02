#pragma once

#include "esi/tree/expressions.h"
#include "pyemul/ref.h"

class DObject;

namespace VCX::ESI {

class ESIProcessor;
class NamespaceContext;

/// `1+1+1...` leans left without limit: whoever walks a tree follows `getLHS` and `getOuter` in loops.
class BinaryExpression : public Expression {
public:
    BinaryExpression(const Expression& lhs, const Expression& rhs, markup::Operator op)
        : Expression(Node::Type::Binary)
        , m_lhs(lhs)
        , m_rhs(rhs)
        , m_op(op)
    {
    }

    const Expression& getLHS() const { return m_lhs; }
    const Expression& getRHS() const { return m_rhs; }
    markup::Operator getOp() const { return m_op; }

    /// The operation whose left operand this one is, or null.
    const BinaryExpression* getOuter() const { return m_outer; }
    void setOuter(const BinaryExpression& outer) { m_outer = &outer; }

    /// Applies the operator to the values of both operands. Null when they are of the wrong kind, and at the size
    /// ceiling.
    virtual Ref<DObject> evaluate(DObject& lhs, DObject& rhs, ESIProcessor& processor,
                                  NamespaceContext& scope) const = 0;

private:
    void listOwnParts(Parts& parts) const override { parts.insert(parts.end(), {{"lhs", &m_lhs}, {"rhs", &m_rhs}}); }

    const Expression& m_lhs;
    const Expression& m_rhs;
    const BinaryExpression* m_outer = nullptr;
    markup::Operator m_op;
};

/// `&&` and `||`
class BooleanExpression final : public BinaryExpression, public PooledObject<BooleanExpression> {
public:
    using BinaryExpression::BinaryExpression;

    static Ref<DObject> apply(markup::Operator op, const DObject& lhs, const DObject& rhs);

    Ref<DObject> evaluate(DObject& lhs, DObject& rhs, ESIProcessor&, NamespaceContext&) const override;
};

/// Arithmetic, bit operations and ranges.
class NumericalExpression final : public BinaryExpression, public PooledObject<NumericalExpression> {
public:
    using BinaryExpression::BinaryExpression;

    Ref<DObject> evaluate(DObject& lhs, DObject& rhs, ESIProcessor&, NamespaceContext&) const override;
};

/// Comparisons, substring tests and regular expressions. A match leaves its captures in the scope, as `MATCHES`.
class RelationalExpression final : public BinaryExpression, public PooledObject<RelationalExpression> {
public:
    using BinaryExpression::BinaryExpression;

    Ref<DObject> evaluate(DObject& lhs, DObject& rhs, ESIProcessor& processor, NamespaceContext& scope) const override;
};

} // namespace VCX::ESI
