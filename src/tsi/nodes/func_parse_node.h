#pragma once

#include "tsi/nodes/bool_exp_parse_node.h"

#include <string>
#include <string_view>
#include <vector>

namespace OldTSI {

class OperatorParseNode;

/// A call, or a list or dictionary literal. A call that fails has no value; it fails the page, but the evaluation
/// goes on.
class FuncParseNode final : public ConcreteNode<FuncParseNode, BoolExpParseNode> {
public:
    enum class Kind { Call, List, Dictionary };

    /// The `arguments` of a dictionary are its keys and values in turn. Only a call has a `name`.
    FuncParseNode(int line, Kind kind, std::string_view name, std::vector<Expression> arguments);

    /// The range when `node` is the literal `[a..b]`, else null.
    static OperatorParseNode* loneRangeOf(BoolExpParseNode& node);

    void serialize(OutputWriter& out) override;
    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
    Ref<DObject> call(TsiNameSpace& ns, TSIProcessor& page);
    Ref<DObject> callUserFunction(DObject& variable, TsiNameSpace& ns, TSIProcessor& page);
    Ref<DObject> callBuiltIn(TsiNameSpace& ns, TSIProcessor& page);
    Ref<DObject> createMutableObject(TsiNameSpace& ns, TSIProcessor& page);
    Ref<DObject> createList(TsiNameSpace& ns, TSIProcessor& page);
    Ref<DObject> createDictionary(TsiNameSpace& ns, TSIProcessor& page);
    std::vector<Ref<DObject>> evaluateArguments(TsiNameSpace& ns, TSIProcessor& page);
    void fail(const char* message, TSIProcessor& page) const;

    Kind m_kind;
    std::string m_name;
    std::vector<Expression> m_arguments;
};

} // namespace OldTSI
