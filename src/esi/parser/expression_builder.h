/*
 * Declares the builder that turns syntax-tree expressions into nodes made by one `RootParseNode`.
 * Callers enter through build(), buildOptional() or buildAssignment(), which share a single depth
 * flag with the statement builder that calls mayDescend(). Once that flag is set it stays set, so
 * one builder serves one tree.
 */
#pragma once

#include "esi/tree/binary_expressions.h"
#include "esi/tree/root_parse_node.h"
#include "markup/syntax/syntax_tree.h"

namespace VCX::ESI {

/// Turns the parser's expressions into nodes of one tree.
class ExpressionBuilder {
public:
    // Only a reference is kept, so the root must outlive the builder.
    explicit ExpressionBuilder(RootParseNode& root)
        : m_root(root)
    {
    }

    // Never null: an expression that is nested too deeply gives an empty text node.
    Expression* build(const markup::Expression& expression);
    /// Null for null.
    Expression* buildOptional(const markup::Expression* expression);
    AssignmentExpression* buildAssignment(const markup::Assignment& assignment, bool xsltParam);

    /// Whether the thread's stack allows another level of nesting. After a refusal the tree is incomplete.
    bool mayDescend();
    bool nestedTooDeeply() const { return m_tooDeep; }

    // Arguments go to the node's constructor, while the line is set afterwards. String and integer
    // literals are made through `m_root` directly and get no line here.
    template <class Derived, class... Arguments>
    Derived* make(int line, Arguments&&... arguments)
    {
        Derived* node = m_root.make<Derived>(std::forward<Arguments>(arguments)...);
        node->setLineNo(line);
        return node;
    }

private:
    // One overload for each form an expression can take, chosen by `std::visit`; a form without an
    // overload does not compile. `whole` is the expression around the form and supplies the line
    // number.
    Expression* buildForm(const markup::StringLiteral& literal, const markup::Expression&);
    Expression* buildForm(const markup::NumberLiteral& literal, const markup::Expression&);
    Expression* buildForm(const markup::VariableReference& reference, const markup::Expression& whole);
    Expression* buildForm(const markup::Call& call, const markup::Expression& whole);
    Expression* buildForm(const markup::ListLiteral& list, const markup::Expression& whole);
    Expression* buildForm(const markup::DictionaryLiteral& dictionary, const markup::Expression& whole);
    Expression* buildForm(const markup::Operation& operation, const markup::Expression& whole);
    Expression* buildForm(const markup::Texts& texts, const markup::Expression& whole);

    Expression* buildValue(const markup::Assignment& assignment);
    Expression* buildTexts(const markup::Texts& texts, const markup::Text* closingText, int line);
    Expression* buildOperatorChain(const markup::Expression& outermost);
    const ParseNode* buildItems(const markup::Items& items);
    BinaryExpression* makeBinary(const Expression& lhs, const Expression& rhs, markup::Operator op, int line);
    StringExpression* makeStringLiteral(std::string_view text);

    RootParseNode& m_root;
    bool m_tooDeep = false;
};

} // namespace VCX::ESI
