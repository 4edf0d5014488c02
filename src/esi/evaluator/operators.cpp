// What the binary operators compute.

#include "esi/evaluator/esi_processor.h"
#include "markup/regex_compare.h"
#include "pyemul/python.h"
#include "utils/text/find_linear.h"

#include <cstdio>
#include <typeinfo>

namespace VCX::ESI {
namespace {

using markup::Operator;

// The verdict becomes the integer 1 or 0, so the result of a comparison can itself be an operand
// of further arithmetic.
Ref<DObject> truth(bool holds)
{
    return DInt::newDInt(holds);
}

// Null is how the operators here report that they have no value; nothing is thrown, and the
// message goes to standard output only.
Ref<DObject> unknownOperator(const char* kind, Operator op)
{
    std::printf("Unknown %s operator: %d\n", kind, static_cast<int>(op));
    return nullptr;
}

/// Applies `operation` with the right operand converted to an integer.
Ref<DObject> withIntegerRight(Ref<DObject> (*operation)(DObject*, DObject*), DObject& lhs, DObject& rhs)
{
    // The converted integer is a temporary that lives until the end of this full expression, so it
    // outlasts the call of `operation`.
    return operation(&lhs, Python::Number_Int(&rhs).get());
}

Ref<DObject> add(DObject& lhs, DObject& rhs)
{
    // The order of these tests decides the meaning. One text on either side makes this a
    // concatenation, so 1 + '2' gives '12'. Only without a text does an integer on the left ask
    // for an integer on the right.
    if (lhs.asDString() || rhs.asDString())
        return Python::Number_Add(lhs.str().get(), rhs.str().get());
    if (lhs.asDInt())
        return withIntegerRight(Python::Number_Add, lhs, rhs);
    // A right operand that is not a list becomes one more element: [1, 2] + 3 gives [1, 2, 3]. A
    // failed append gives null. Two lists go on to the general addition below.
    if (lhs.asDList() && !rhs.asDList()) {
        Ref<DList> longer = lhs.asDList()->getList();
        return longer && longer->append(&rhs) ? longer : nullptr;
    }
    return Python::Number_Add(&lhs, &rhs);
}

/// The integers from one to the other, both included, upwards or downwards.
Ref<DObject> range(DObject& lhs, DObject& rhs)
{
    const Ref<DInt> from = Python::Number_Int(&lhs);
    const Ref<DInt> to = Python::Number_Int(&rhs);
    if (!from || !to)
        return nullptr;

    // The subtraction is done in 64 bits, so that two ends far apart do not overflow a narrower
    // type.
    const int64_t distance = int64_t{to->asLong()} - from->asLong();
    const int64_t step = distance < 0 ? -1 : 1;
    // `distance * step` is the absolute distance, and one more counts both ends. From 5 to 3 the
    // distance is -2 and the step -1, so the list gets 3 items: 5, 4 and 3. Equal ends give one
    // item.
    Ref<DList> numbers = DList::newDList(distance * step + 1);
    // A list that could not be made ends the loop at once and is returned as null.
    for (int index = 0; numbers && index < numbers->getSize(); ++index)
        numbers->setItem(index, DInt::newDInt(from->asLong() + index * step));
    return numbers;
}

/// Values of different classes compare by their texts.
int compare(DObject& lhs, DObject& rhs)
{
    // Two integers keep their numerical order, 9 before 10. The integer 9 and the text '10' have
    // different classes and compare as '9' and '10', which puts 9 last.
    if (typeid(lhs) == typeid(rhs))
        return Python::Object_Compare(&lhs, &rhs);
    return Python::Object_Compare(lhs.str().get(), rhs.str().get());
}

// Besides its verdict, this leaves the captures in `scope` under `kMatchesVariable`, where
// testWhen() looks for them afterwards.
bool matchesRegex(const markup::RegexTest& test, ESIProcessor& processor, NamespaceContext& scope)
{
    // Captures of an earlier test go first, so that a failed match does not leave them behind as
    // if they were its own. A literal test skips this, and when it fails the earlier captures
    // stay.
    if (!test.literal)
        scope.remove(markup::kMatchesVariable);
    markup::RegexResult result = markup::regExCompare(test, markup::Dialect::SecondGeneration, processor.getDebug());
    if (result.outcome == markup::RegexResult::Outcome::Refused)
        processor.setError("Attempted to process multibyte regex with incompatible regex engine");

    // A match by the legacy engine holds without storing captures, so a true result does not prove
    // that the variable is set.
    if (result.matched() && !result.legacyEngine) {
        Ref<DList> captures = DList::newDList();
        for (Ref<DString>& capture : result.captures)
            captures->append(std::move(capture));
        scope.insert(markup::kMatchesVariable, std::move(captures));
    }
    return result.matched();
}

Ref<DObject> testTexts(const RelationalExpression& node, DObject& lhs, DObject& rhs, ESIProcessor& processor,
                       NamespaceContext& scope)
{
    // These two references keep the texts alive while the views in `test` point into them; they
    // must outlive the match.
    const Ref<DString> subject = lhs.str();
    const Ref<DString> pattern = rhs.str();
    if (!subject || !pattern)
        return nullptr;
    if (node.getOp() == Operator::Has)
        return truth(containsLinear(subject->view(), pattern->view()));

    // `Has` has already returned, so everything but `Matches` ignores case here. `HasIgnoringCase`
    // is caseless and literal, `MatchesIgnoringCase` caseless only.
    const markup::RegexTest test{.subject = subject->view(),
                                 .pattern = pattern->view(),
                                 .caseless = node.getOp() != Operator::Matches,
                                 .literal = node.getOp() == Operator::HasIgnoringCase,
                                 .utf8 = !processor.isSingleByte(),
                                 .line = node.getLineNo()};
    return truth(matchesRegex(test, processor, scope));
}

} // namespace

// Both operands arrive evaluated, so the short circuit saves only the truth test of the right one.
// The result is 1 or 0, not one of the operands as in Python.
Ref<DObject> BooleanExpression::apply(Operator op, const DObject& lhs, const DObject& rhs)
{
    switch (op) {
    case Operator::LogicalAnd: return truth(lhs.isTrue() && rhs.isTrue());
    case Operator::LogicalOr: return truth(lhs.isTrue() || rhs.isTrue());
    default: return unknownOperator("boolean", op);
    }
}

Ref<DObject> BooleanExpression::evaluate(DObject& lhs, DObject& rhs, ESIProcessor&, NamespaceContext&) const
{
    return apply(getOp(), lhs, rhs);
}

Ref<DObject> NumericalExpression::evaluate(DObject& lhs, DObject& rhs, ESIProcessor&, NamespaceContext&) const
{
    // The bitwise operators, the shifts and the subtraction convert the right operand to an
    // integer first. Multiply, divide and modulo pass both operands on as they are.
    switch (getOp()) {
    case Operator::BitAnd: return withIntegerRight(Python::Number_And, lhs, rhs);
    case Operator::BitOr: return withIntegerRight(Python::Number_Or, lhs, rhs);
    case Operator::BitXor: return withIntegerRight(Python::Number_Xor, lhs, rhs);
    case Operator::ShiftRight: return withIntegerRight(Python::Number_Rshift, lhs, rhs);
    case Operator::ShiftLeft: return withIntegerRight(Python::Number_Lshift, lhs, rhs);
    case Operator::Subtract: return withIntegerRight(Python::Number_Subtract, lhs, rhs);
    case Operator::Add: return add(lhs, rhs);
    case Operator::Multiply: return Python::Number_Multiply(&lhs, &rhs);
    case Operator::Divide: return Python::Number_Divide(&lhs, &rhs);
    case Operator::Modulo: return Python::Number_Remainder(&lhs, &rhs);
    case Operator::Range: return range(lhs, rhs);
    default: return unknownOperator("numerical", getOp());
    }
}

Ref<DObject> RelationalExpression::evaluate(DObject& lhs, DObject& rhs, ESIProcessor& processor,
                                            NamespaceContext& scope) const
{
    // The six comparisons test the sign of compare(). Only the text operators need `processor` and
    // `scope`, as a match can store captures and set an error.
    switch (getOp()) {
    case Operator::Less: return truth(compare(lhs, rhs) < 0);
    case Operator::Greater: return truth(compare(lhs, rhs) > 0);
    case Operator::Equal: return truth(compare(lhs, rhs) == 0);
    case Operator::LessEqual: return truth(compare(lhs, rhs) <= 0);
    case Operator::GreaterEqual: return truth(compare(lhs, rhs) >= 0);
    case Operator::NotEqual: return truth(compare(lhs, rhs) != 0);
    case Operator::Has:
    case Operator::HasIgnoringCase:
    case Operator::Matches:
    case Operator::MatchesIgnoringCase: return testTexts(*this, lhs, rhs, processor, scope);
    default: return unknownOperator("boolean", getOp());
    }
}

} // namespace VCX::ESI
