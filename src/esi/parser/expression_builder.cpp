/*
 * Turns syntax-tree expressions into evaluator nodes by recursive descent. build() checks the
 * native stack, then picks the buildForm() overload for the expression's form, which builds the
 * operands through build() again before it makes its own node. Left-nested binary operators are
 * walked in a loop instead, so a long sum does not recurse once per operator. When the stack runs
 * low, placeholders take the place of deeper expressions, and whoever uses the tree has to ask
 * nestedTooDeeply() first.
 */
#include "esi/parser/expression_builder.h"

#include "common/util/int32.h"
#include "esi/builtins/esi_functions.h"
#include "esi/parser/node_chain.h"
#include "utils/system/native_stack.h"

namespace VCX::ESI {
namespace {

using markup::Operator;

// A unary operation has only a left operand, so it gives null like any form that is not an
// operation.
const markup::Operation* asBinaryOperation(const markup::Expression& expression)
{
    const auto* operation = std::get_if<markup::Operation>(&expression.form);
    return operation && operation->right ? operation : nullptr;
}

/// A literal that does not fit wraps.
int32_t valueOfDigits(std::string_view digits)
{
    int32_t value = 0;
    for (const char digit : digits)
        value = wrapToInt32(int64_t{value} * 10 + (digit - '0'));
    return value;
}

} // namespace

bool ExpressionBuilder::mayDescend()
{
    // A refusal sticks. Without that, building would resume once the recursion had unwound, and
    // the gap in the tree would go unnoticed.
    m_tooDeep = m_tooDeep || stackIsLow();
    return !m_tooDeep;
}

Expression* ExpressionBuilder::build(const markup::Expression& expression)
{
    // An empty text rather than null, because callers dereference the result without a test.
    if (!mayDescend())
        return makeStringLiteral({});
    return std::visit([&](const auto& form) { return buildForm(form, expression); }, expression.form);
}

Expression* ExpressionBuilder::buildOptional(const markup::Expression* expression)
{
    return expression ? build(*expression) : nullptr;
}

AssignmentExpression* ExpressionBuilder::buildAssignment(const markup::Assignment& assignment, bool xsltParam)
{
    return make<AssignmentExpression>(assignment.line, assignment.name->bytes, buildOptional(assignment.key),
                                      *buildValue(assignment), xsltParam);
}

Expression* ExpressionBuilder::buildValue(const markup::Assignment& assignment)
{
    // Without a value expression the body text is the value, so `bodyText` must be present then.
    if (!assignment.value)
        return makeStringLiteral(assignment.bodyText->bytes);
    // Mixed text is handled here and not through build(), because the text after the last piece is
    // in the assignment and the overload for `Texts` never sees it.
    if (const auto* texts = std::get_if<markup::Texts>(&assignment.value->form))
        return buildTexts(*texts, assignment.bodyText, assignment.value->line);
    return build(*assignment.value);
}

Expression* ExpressionBuilder::buildForm(const markup::StringLiteral& literal, const markup::Expression&)
{
    return makeStringLiteral(literal.text->bytes);
}

Expression* ExpressionBuilder::buildForm(const markup::NumberLiteral& literal, const markup::Expression&)
{
    return m_root.make<IntegerExpression>(valueOfDigits(literal.digits->bytes));
}

Expression* ExpressionBuilder::buildForm(const markup::VariableReference& reference, const markup::Expression& whole)
{
    return make<IdentifierExpression>(whole.line, reference.name->bytes, buildOptional(reference.key),
                                      buildOptional(reference.fallback));
}

Expression* ExpressionBuilder::buildForm(const markup::Call& call, const markup::Expression& whole)
{
    // The arguments become one list node, and the name is looked up among the built-ins once,
    // while the tree is made.
    const auto* params = make<ListExpression>(whole.line, buildItems(call));
    return make<FunctionExpression>(whole.line, call.name->bytes, *params, findESIBuiltIn(call.name->bytes));
}

Expression* ExpressionBuilder::buildForm(const markup::ListLiteral& list, const markup::Expression& whole)
{
    return make<ListExpression>(whole.line, buildItems(list));
}

Expression* ExpressionBuilder::buildForm(const markup::DictionaryLiteral& dictionary, const markup::Expression& whole)
{
    return make<DictionaryExpression>(whole.line, buildItems(dictionary));
}

Expression* ExpressionBuilder::buildForm(const markup::Operation& operation, const markup::Expression& whole)
{
    // The chain gets `whole` and not `operation`, since the line number is in the enclosing
    // expression.
    if (operation.right)
        return buildOperatorChain(whole);
    return make<UnaryExpression>(whole.line, *build(*operation.left), operation.op);
}

Expression* ExpressionBuilder::buildForm(const markup::Texts& texts, const markup::Expression& whole)
{
    return buildTexts(texts, nullptr, whole.line);
}

Expression* ExpressionBuilder::buildTexts(const markup::Texts& texts, const markup::Text* closingText, int line)
{
    NodeChain pieces;
    // Each piece carries the text before it, and `closingText` is what follows the last. Text a,
    // value x, text b, value y and closing text c become five nodes in that order. Empty texts
    // between pieces are left out.
    for (const markup::Expression& piece : texts.pieces) {
        if (piece.preText && !piece.preText->bytes.empty())
            pieces.append(makeStringLiteral(piece.preText->bytes));
        pieces.append(build(piece));
    }
    if (closingText)
        pieces.append(makeStringLiteral(closingText->bytes));
    return make<TextExpression>(line, pieces.first());
}

// Follows the left operands down in a loop, then builds upwards. For a - b - c, nested as (a - b)
// - c, the first loop stores the outer operation, then the inner one, and stops at a. The second
// takes them from the back: it builds a - b, then subtracts c from that.
Expression* ExpressionBuilder::buildOperatorChain(const markup::Expression& outermost)
{
    std::vector<const markup::Expression*> waiting;
    const markup::Expression* leftmost = &outermost;
    for (; asBinaryOperation(*leftmost); leftmost = asBinaryOperation(*leftmost)->left)
        waiting.push_back(leftmost);

    Expression* lhs = build(*leftmost);
    BinaryExpression* inner = nullptr;
    for (; !waiting.empty(); waiting.pop_back()) {
        const markup::Operation& operation = *asBinaryOperation(*waiting.back());
        // The right operand does go through build(), so nesting on that side recurses and is
        // checked for depth.
        BinaryExpression* outer = makeBinary(*lhs, *build(*operation.right), operation.op, waiting.back()->line);
        // Each operation learns which one has it as left operand, so the chain can also be
        // followed from the innermost outwards.
        if (inner)
            inner->setOuter(*outer);
        lhs = inner = outer;
    }
    return lhs;
}

const ParseNode* ExpressionBuilder::buildItems(const markup::Items& items)
{
    NodeChain chain;
    // The chain uses the link inside each node, so an item needs a node of its own; build() makes
    // a new one each time.
    for (const markup::Expression& item : items.items)
        chain.append(build(item));
    return chain.first();
}

BinaryExpression* ExpressionBuilder::makeBinary(const Expression& lhs, const Expression& rhs, Operator op, int line)
{
    switch (op) {
    case Operator::LogicalAnd:
    case Operator::LogicalOr: return make<BooleanExpression>(line, lhs, rhs, op);
    case Operator::Less:
    case Operator::Greater:
    case Operator::Equal:
    case Operator::LessEqual:
    case Operator::GreaterEqual:
    case Operator::NotEqual:
    case Operator::Has:
    case Operator::HasIgnoringCase:
    case Operator::Matches:
    case Operator::MatchesIgnoringCase: return make<RelationalExpression>(line, lhs, rhs, op);
    // Any operator not listed above becomes a numerical one. If the evaluator does not know it
    // either, that shows only at evaluation, as a null value.
    default: return make<NumericalExpression>(line, lhs, rhs, op);
    }
}

StringExpression* ExpressionBuilder::makeStringLiteral(std::string_view text)
{
    return m_root.make<StringExpression>(text);
}

} // namespace VCX::ESI
