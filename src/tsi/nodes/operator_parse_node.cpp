#include "tsi/nodes/operator_parse_node.h"

#include "markup/messages.h"
#include "markup/regex_compare.h"
#include "pyemul/python.h"
#include "req_manager/variables/tsi_name_space.h"
#include "server_core/metadata.h"
#include "tsi/tsi_processor.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "utils/text/find_linear.h"

namespace OldTSI {

using enum markup::Operator;

namespace {

enum class Group { Relational, Logical, TextTest, Value, Range };

Group groupOf(Operator op)
{
    switch (op) {
    case Less:
    case Greater:
    case Equal:
    case LessEqual:
    case GreaterEqual:
    case NotEqual: return Group::Relational;
    case Not:
    case LogicalAnd:
    case LogicalOr: return Group::Logical;
    case Has:
    case HasIgnoringCase:
    case Matches:
    case MatchesIgnoringCase: return Group::TextTest;
    case Range: return Group::Range;
    default: return Group::Value;
    }
}

bool yieldsValue(Operator op)
{
    return groupOf(op) == Group::Value || groupOf(op) == Group::Range;
}

int compareAsTheyAre(DObject* left, DObject* right, bool utf8)
{
    for (DString* text : {asDStringOrNull(left), asDStringOrNull(right)}) {
        if (text && utf8)
            text->setUtf8(true);
    }
    return Python::Object_Compare(left, right);
}

/// Values of different types are ordered by their text forms.
int compareValues(DObject* left, DObject* right, bool utf8)
{
    if (!left || !right || left->type() == right->type())
        return compareAsTheyAre(left, right, utf8);
    const Ref<DString> leftText = left->str();
    const Ref<DString> rightText = right->str();
    return leftText && rightText ? compareAsTheyAre(leftText.get(), rightText.get(), utf8) : -1;
}

bool holds(Operator relation, int order)
{
    switch (relation) {
    case Less: return order < 0;
    case Greater: return order > 0;
    case LessEqual: return order <= 0;
    case GreaterEqual: return order >= 0;
    case Equal: return order == 0;
    default: return order != 0;
    }
}

/// A string and any other value are joined as text. A header on the right always counts as its text.
Ref<DObject> addValues(DObject* left, DObject* right)
{
    if (!left || !right)
        return nullptr;
    if (right->asDHeader())
        return DObject::add(left, right->str().get());
    if (left->asDString() || right->asDString())
        return DString::concat(textOf(left->str().get()), textOf(right->str().get()));
    return DObject::add(left, right);
}

Ref<DObject> calculate(Operator op, DObject* left, DObject* right)
{
    switch (op) {
    case Add: return addValues(left, right);
    case Subtract: return Python::Number_Subtract(left, right);
    case Multiply: return Python::Number_Multiply(left, right);
    case Divide: return Python::Number_Divide(left, right);
    case Modulo: return Python::Number_Remainder(left, right);
    case BitAnd: return Python::Number_And(left, right);
    case BitOr: return Python::Number_Or(left, right);
    case BitXor: return Python::Number_Xor(left, right);
    case ShiftRight: return Python::Number_Rshift(left, right);
    case ShiftLeft: return Python::Number_Lshift(left, right);
    case Complement: return Python::Number_Invert(left);
    case Negate: return Python::Number_Negative(left);
    default: return nullptr;
    }
}

void storeCaptures(TsiNameSpace& ns, std::string_view variable, const std::vector<Ref<DString>>& captures)
{
    ns.remove(variable);
    const Ref<DString> name = DString::newDString(variable);
    int64_t group = 0;
    for (const Ref<DString>& capture : captures)
        ns.insert(name.get(), DInt::newDInt(group++).get(), capture.get());
}

} // namespace

OperatorParseNode::OperatorParseNode(int line, Operator op, Expression left, Expression right)
    : ConcreteNode(NodeType::BoolExp, line)
    , m_operator(op)
    , m_left(std::move(left))
    , m_right(std::move(right))
{
}

OperatorParseNode* OperatorParseNode::asRange(BoolExpParseNode& node)
{
    if (node.getNodeType() != NodeType::BoolExp)
        return nullptr;
    auto& operation = static_cast<OperatorParseNode&>(node);
    return operation.m_operator == Range ? &operation : nullptr;
}

ProcessResult OperatorParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    applyLegacyMeaning(page);
    m_truth = apply(ns, page);
    // A long chain of operators would otherwise hold all its intermediate values.
    m_left.reset();
    m_right.reset();
    if (!hasFailed())
        reportTruth(page);
    return m_truth == Truth::True ? ProcessResult::Done : ProcessResult::False;
}

void OperatorParseNode::applyLegacyMeaning(TSIProcessor& page)
{
    if ((m_operator == BitAnd || m_operator == BitOr) && isMetadataOn(Metadata::EsiLegacyLogicalOperators)) {
        m_operator = m_operator == BitAnd ? LogicalAnd : LogicalOr;
        page.features().set(Feature::LegacyLogicalOperators);
    }
}

Truth OperatorParseNode::apply(TsiNameSpace& ns, TSIProcessor& page)
{
    switch (groupOf(m_operator)) {
    case Group::Relational: return compareOperands(ns, page);
    case Group::Logical: return combineTruths(ns, page);
    case Group::TextTest: return testText(ns, page);
    case Group::Range: return makeRange(ns, page);
    default: return computeValue(ns, page);
    }
}

Truth OperatorParseNode::compareOperands(TsiNameSpace& ns, TSIProcessor& page)
{
    const Ref<DObject> left = m_left->evaluateToValue(ns, page);
    const Ref<DObject> right = m_right->evaluateToValue(ns, page);
    return truthOf(page.mayContinue()
                   && holds(m_operator, compareValues(left.get(), right.get(), !page.isSingleByte())));
}

Truth OperatorParseNode::combineTruths(TsiNameSpace& ns, TSIProcessor& page)
{
    m_left->evaluate(ns, page);
    if (m_operator == Not)
        return truthOf(m_left->getBoolRes() == Truth::False);
    m_right->evaluate(ns, page);
    const bool left = m_left->getBoolRes() != Truth::False;
    const bool right = m_right->getBoolRes() != Truth::False;
    return truthOf(m_operator == LogicalAnd ? left && right : left || right);
}

Truth OperatorParseNode::testText(TsiNameSpace& ns, TSIProcessor& page)
{
    m_left->evaluate(ns, page);
    const Ref<DString> subject = m_left->operandText();
    m_right->evaluate(ns, page);
    const Ref<DString> pattern = m_right->operandText();
    if (!page.mayContinue())
        return Truth::False;
    if (m_operator == Has)
        return truthOf(containsLinear(ascii::upToNul(textOf(subject.get())), ascii::upToNul(textOf(pattern.get()))));
    return regExCompare(textOf(subject.get()), textOf(pattern.get()), ns, page);
}

Truth OperatorParseNode::regExCompare(std::string_view subject, std::string_view pattern, TsiNameSpace& ns,
                                      TSIProcessor& page)
{
    const markup::RegexTest test{.subject = subject,
                                 .pattern = pattern,
                                 .caseless = m_operator != Matches,
                                 .literal = m_operator == HasIgnoringCase,
                                 .utf8 = !page.isSingleByte(),
                                 .line = line()};
    const markup::RegexResult result = markup::regExCompare(test, markup::Dialect::FirstGeneration, page.debug());
    if (result.outcome == markup::RegexResult::Outcome::Refused) {
        markFailed();
        page.setStatus(HttpStatus::InternalServerError);
        return Truth::Undecided;
    }
    if (!result.legacyEngine) {
        storeCaptures(ns, markup::kMatchesVariable, result.captures);
        if (!m_matchName.empty())
            storeCaptures(ns, m_matchName, result.captures);
    }
    return truthOf(result.matched());
}

Truth OperatorParseNode::computeValue(TsiNameSpace& ns, TSIProcessor& page)
{
    const Ref<DObject> left = m_left->evaluateToValue(ns, page);
    const Ref<DObject> right = m_right ? m_right->evaluateToValue(ns, page) : nullptr;
    if (page.mayContinue())
        m_pPythonObj = calculate(m_operator, left.get(), right.get());
    if (!m_pPythonObj)
        m_pPythonObj = noneRef();
    return truthOf(m_pPythonObj->isTrue());
}

IntegerRange OperatorParseNode::evaluateBounds(TsiNameSpace& ns, TSIProcessor& page)
{
    const int32_t first = Python::Int_AsLong(m_left->evaluateToValue(ns, page).get());
    return {first, Python::Int_AsLong(m_right->evaluateToValue(ns, page).get())};
}

Truth OperatorParseNode::makeRange(TsiNameSpace& ns, TSIProcessor& page)
{
    const IntegerRange range = evaluateBounds(ns, page);
    if (range.count() > getMetadata(Metadata::EsiMaxListSize) || !page.mayContinue())
        return Truth::Undecided;
    const Ref<DList> list = DList::newDList(range.count());
    if (!list)
        return Truth::Undecided;
    for (int index = 0; index < list->getSize(); ++index)
        list->setItem(index, DInt::newDInt(range.first + int64_t{range.step()} * index));
    m_pPythonObj = list;
    return Truth::True;
}

void OperatorParseNode::reportTruth(TSIProcessor& page) const
{
    const bool isTrue = m_truth == Truth::True;
    const bool isBinaryValue = yieldsValue(m_operator) && m_operator != Negate && m_operator != Complement;
    if (!isTrue || !isBinaryValue) {
        page.debug().addMsg(TsiDebug::Section::Eval, TsiDebug::Severity::Info,
                            isTrue ? markup::Message::kWhenTrue : markup::Message::kWhenFalse, line());
    }
}

Ref<DObject> OperatorParseNode::getPyObject()
{
    return yieldsValue(m_operator) ? m_pPythonObj : DInt::newDInt(m_truth == Truth::True);
}

Ref<DString> OperatorParseNode::operandText()
{
    return DObject::staticStr(m_pPythonObj.get());
}

void OperatorParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d BoolExpParseNode\n", level);
    if (m_left) {
        DEBUG_DETAIL(TSIPROCESSOR, "Argument 1:\n");
        m_left->print(level + 1);
    }
    if (m_right) {
        DEBUG_DETAIL(TSIPROCESSOR, "Argument 2:\n");
        m_right->print(level + 1);
    }
    DEBUG_DETAIL(TSIPROCESSOR, "Sub tree to process when the condition evaluates TRUE:\n");
    ParseNode::print(level);
}

} // namespace OldTSI
