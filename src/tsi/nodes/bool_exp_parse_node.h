#pragma once

#include "pyemul/dstring.h"
#include "tsi/nodes/parse_node.h"

namespace OldTSI {

enum class Truth {
    Undecided = -1, ///< Not evaluated, or not to be decided. Counts as true for `when` and the logical operators.
    False,
    True,
};

constexpr Truth truthOf(bool condition)
{
    return condition ? Truth::True : Truth::False;
}

/// The base of the nodes that yield a value. Once evaluated, one can be read as a value, a truth or a text.
class BoolExpParseNode : public ParseNode {
public:
    /// Processes the node as a part of an expression, which is read at once or never.
    virtual ProcessResult evaluate(TsiNameSpace& ns, TSIProcessor& page) { return process(ns, page); }

    /// Null only for a range that is too long, and at the size ceiling.
    virtual Ref<DObject> getPyObject() { return m_pPythonObj ? m_pPythonObj : noneRef(); }
    virtual Truth getBoolRes() const { return truthOf(m_pPythonObj && m_pPythonObj->isTrue()); }
    /// What the node serializes; null when that is nothing, not even an empty text.
    Ref<DString> serializedText();
    /// What `has` and `matches` read of the node; null counts as empty.
    virtual Ref<DString> operandText() { return serializedText(); }

    Ref<DObject> evaluateToValue(TsiNameSpace& ns, TSIProcessor& page);
    /// Null when the node is false or serializes nothing.
    Ref<DString> evaluateToText(TsiNameSpace& ns, TSIProcessor& page);

protected:
    using ParseNode::ParseNode;

    Ref<DObject> m_pPythonObj;
};

using Expression = Subtree<BoolExpParseNode>;

} // namespace OldTSI
