#pragma once

// Functions that a page defines. A definition is a variable, "_" and its name, so it goes wherever variables go.

#include "tsi/nodes/bool_exp_parse_node.h"

#include <string>
#include <string_view>
#include <vector>

namespace OldTSI {

/// A definition, whose one child is its body. A call runs a clone, which holds the result.
class FuncDefParseNode final : public ConcreteNode<FuncDefParseNode> {
public:
    FuncDefParseNode(int line, std::string_view name, std::unique_ptr<ParseNode> body);

    static std::string variableNameOf(std::string_view functionName);
    /// The definition that a variable holds; null for any other value.
    static const FuncDefParseNode* heldBy(DObject& value);

    const std::string& name() const { return m_name; }

    /// Runs the body in `scope`, and gives what it returned; null when it returned nothing. Its output is dropped.
    Ref<DObject> call(TsiNameSpace& scope, TSIProcessor& page) const;
    void setResult(Ref<DObject> result) { m_result = std::move(result); }

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;

    std::string m_name;
    Ref<DObject> m_result;
};

/// All definitions of a document. It stands first in the tree, so a function can be called above its definition.
class NamespaceParseNode final : public ConcreteNode<NamespaceParseNode> {
public:
    NamespaceParseNode()
        : ConcreteNode(NodeType::None, kNoLine)
    {
    }

    /// Of two definitions with one name, the later counts.
    void addName(std::shared_ptr<const FuncDefParseNode> definition) { m_entries.push_back(std::move(definition)); }

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;

    std::vector<std::shared_ptr<const FuncDefParseNode>> m_entries;
};

class ReturnParseNode final : public ConcreteNode<ReturnParseNode> {
public:
    /// `value` may be null.
    ReturnParseNode(int line, Expression value)
        : ConcreteNode(NodeType::Return, line)
        , m_pRetExp(std::move(value))
    {
    }

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
    FuncDefParseNode& findFuncDefParent() const;

    Expression m_pRetExp;
};

} // namespace OldTSI
