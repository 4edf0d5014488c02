// Expressions, but for calls and what the binary operators compute.

#include "esi/evaluator/esi_processor.h"
#include "req_manager/variables/tsi_name_space.h"

namespace VCX::ESI {
namespace {

using markup::Operator;

bool isRange(const Expression& expression)
{
    return expression.getType() == Node::Type::Binary && expression.as<BinaryExpression>().getOp() == Operator::Range;
}

/// What `&` and `|` meant before they became bit operations; none for any other operator.
std::optional<Operator> legacyMeaningOf(Operator op)
{
    if (op == Operator::BitAnd)
        return Operator::LogicalAnd;
    return op == Operator::BitOr ? std::optional(Operator::LogicalOr) : std::nullopt;
}

bool appendWithinCeiling(std::string& text, std::string_view piece)
{
    if (!SizeCeiling::admitsText(text.size() + piece.size()))
        return false;
    text += piece;
    return true;
}

} // namespace

Ref<DObject> ESIProcessor::process_expression(const Expression* expression, NamespaceContext& scope)
{
    if (!expression || !mayEvaluate())
        return nullptr;
    switch (expression->getType()) {
    case Node::Type::Integer: return expression->as<IntegerExpression>().getValue();
    case Node::Type::String: return expression->as<StringExpression>().getValue();
    case Node::Type::Identifier: return process_identifier(expression->as<IdentifierExpression>(), scope);
    case Node::Type::Function: return evaluateCall(expression->as<FunctionExpression>(), scope);
    case Node::Type::Binary: return evaluateOperatorChain(expression->as<BinaryExpression>(), scope);
    case Node::Type::Unary: return evaluateUnary(expression->as<UnaryExpression>(), scope);
    case Node::Type::List: return evaluateList(expression->as<ListExpression>(), scope);
    case Node::Type::Dictionary: return evaluateDictionary(expression->as<DictionaryExpression>(), scope);
    case Node::Type::TextExpression: return evaluateText(expression->as<TextExpression>(), scope);
    default: return nullptr;
    }
}

Ref<DObject> ESIProcessor::process_identifier(const IdentifierExpression& identifier, NamespaceContext& scope)
{
    Ref<DObject> value = shareRef(scope.lookup(identifier.getName()));
    const Ref<DObject> subkey = process_expression(identifier.getSubkey(), scope);
    if (!value)
        value = m_rm.nameSpace()->lookup(DString::newDString(identifier.getName()).get(), subkey.get());
    else if (identifier.getSubkey())
        value = subkey ? value->getObjItem(subkey.get()) : nullptr;

    if (!value)
        value = process_expression(identifier.getDefault(), scope);
    return value ? value : noneRef();
}

Ref<DObject> ESIProcessor::evaluateOperatorChain(const BinaryExpression& outermost, NamespaceContext& scope)
{
    const BinaryExpression* operation = &outermost;
    while (operation->getLHS().getType() == Node::Type::Binary)
        operation = &operation->getLHS().as<BinaryExpression>();

    Ref<DObject> value = process_expression(&operation->getLHS(), scope);
    for (; operation; operation = operation->getOuter()) {
        const Ref<DObject> rhs = process_expression(&operation->getRHS(), scope);
        const auto legacyOp = m_legacyLogicalOperators ? legacyMeaningOf(operation->getOp()) : std::nullopt;
        if (!value || !rhs)
            value = nullptr;
        else if (legacyOp)
            value = BooleanExpression::apply(*legacyOp, *value, *rhs);
        else
            value = operation->evaluate(*value, *rhs, *this, scope);
    }
    return value;
}

Ref<DObject> ESIProcessor::evaluateUnary(const UnaryExpression& unary, NamespaceContext& scope)
{
    const Ref<DObject> operand = process_expression(&unary.getOperand(), scope);
    if (!operand)
        return nullptr;
    if (unary.getOp() == Operator::Not)
        return DInt::newDInt(!operand->isTrue());
    const Ref<DInt> number = DInt::coerceToDInt(operand.get());
    if (!number)
        return nullptr;
    return unary.getOp() == Operator::Negate ? number->negative() : number->invert();
}

/// Never null. An element without a value is left out.
Ref<DList> ESIProcessor::evaluateList(const ListExpression& list, NamespaceContext& scope)
{
    Ref<DList> items = DList::newDList();
    for (const Expression& element : Siblings<Expression>{list.getChildListHead()}) {
        Ref<DObject> value = process_expression(&element, scope);
        if (!value)
            continue;
        if (!isRange(element)) {
            items->append(std::move(value));
            continue;
        }
        for (const Ref<DObject>& number : value->asDList()->items())
            items->append(number);
    }
    return items;
}

Ref<DDict> ESIProcessor::evaluateDictionary(const DictionaryExpression& dictionary, NamespaceContext& scope)
{
    Ref<DDict> entries = DDict::newDDict();
    for (const ParseNode* node = dictionary.getChildListHead(); node; node = node->getNext()->getNext()) {
        const Ref<DObject> key = process_expression(&node->as<Expression>(), scope);
        const Ref<DObject> value = process_expression(&node->getNext()->as<Expression>(), scope);
        if (key && value)
            entries->setItem(key.get(), value.get());
    }
    return entries;
}

Ref<DString> ESIProcessor::evaluateText(const TextExpression& text, NamespaceContext& scope)
{
    std::string joined;
    for (const Expression& piece : text.getExpressionList()) {
        if (piece.getType() == Node::Type::String) {
            if (!appendWithinCeiling(joined, piece.as<StringExpression>().getText()))
                return nullptr;
            continue;
        }
        const Ref<DObject> value = process_expression(&piece, scope);
        if (value.get() == Py_None)
            continue;
        const Ref<DString> valueText = DObject::staticStr(value.get());
        if (!valueText || !appendWithinCeiling(joined, valueText->view()))
            return nullptr;
    }
    return DString::newDString(joined);
}

std::optional<std::string> ESIProcessor::evaluateToText(const Expression* expression, NamespaceContext& scope)
{
    const Ref<DString> text = DObject::staticStr(process_expression(expression, scope).get());
    return text ? std::optional<std::string>(text->view()) : std::nullopt;
}

void ESIProcessor::assign(const AssignmentExpression& assignment, NamespaceContext& scope)
{
    const std::string& name = assignment.getName();
    Ref<DObject> value = process_expression(&assignment.getValue(), scope);
    if (value && assignment.isXSLTParam()) {
        m_rm.insertParam(DString::newDString(name).get(), value.get());
        return;
    }
    if (!value)
        value = noneRef();

    if (!assignment.getSubkey()) {
        scope.insert(name, std::move(value));
    } else if (const Ref<DObject> container = shareRef(scope.lookup(name))) {
        if (const Ref<DObject> subkey = process_expression(assignment.getSubkey(), scope))
            m_rm.nameSpace()->containers().assignItem(container.get(), subkey.get(), value.get());
    }
}

} // namespace VCX::ESI
