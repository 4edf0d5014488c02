#pragma once

#include "markup/syntax/syntax_tree.h"
#include "tsi/nodes/bool_exp_parse_node.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace OldTSI {

using markup::Operator;

/// The integers from `first` to `last`, upwards or downwards.
struct IntegerRange {
    int64_t first;
    int64_t last;

    int64_t count() const { return std::abs(last - first) + 1; }
    int step() const { return first <= last ? 1 : -1; }
};

/// An operator with its operands. Both are always evaluated, and ones of the wrong kind give `Py_None`, never a
/// failure. `process` gives `False` unless the result is true. It writes nothing into the page.
class OperatorParseNode final : public ConcreteNode<OperatorParseNode, BoolExpParseNode> {
public:
    /// `right` is null for a prefix operator.
    OperatorParseNode(int line, Operator op, Expression left, Expression right);

    /// `node` when it is `a..b`, else null.
    static OperatorParseNode* asRange(BoolExpParseNode& node);
    /// Evaluates the operands of a range without making its list. One that is no integer counts as -1.
    IntegerRange evaluateBounds(TsiNameSpace& ns, TSIProcessor& page);

    /// A variable that gets the captures of a match, as `MATCHES` does.
    void setMatchName(std::string_view name) { m_matchName = name; }

    Ref<DObject> getPyObject() override;
    Truth getBoolRes() const override { return m_truth; }
    Ref<DString> operandText() override;
    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
    void applyLegacyMeaning(TSIProcessor& page);
    Truth apply(TsiNameSpace& ns, TSIProcessor& page);
    Truth compareOperands(TsiNameSpace& ns, TSIProcessor& page);
    Truth combineTruths(TsiNameSpace& ns, TSIProcessor& page);
    Truth testText(TsiNameSpace& ns, TSIProcessor& page);
    Truth regExCompare(std::string_view subject, std::string_view pattern, TsiNameSpace& ns, TSIProcessor& page);
    Truth computeValue(TsiNameSpace& ns, TSIProcessor& page);
    Truth makeRange(TsiNameSpace& ns, TSIProcessor& page);
    void reportTruth(TSIProcessor& page) const;

    Operator m_operator;
    Truth m_truth = Truth::Undecided;
    Expression m_left;
    Expression m_right;
    std::string m_matchName;
};

} // namespace OldTSI
