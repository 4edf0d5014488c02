/*
 * Declares the nodes that refer to a variable and that assign one. Both take the name and the
 * optional key from `VarParseNode`, and each adds the one expression it needs besides, a default
 * or a value.
 */
#pragma once

#include "tsi/nodes/bool_exp_parse_node.h"

#include <string>
#include <string_view>

namespace OldTSI {

/// What references and assignments have in common: a name, and perhaps a key.
class VarParseNode : public BoolExpParseNode {
protected:
    VarParseNode(NodeType type, int line, std::string_view name, Expression key)
        : BoolExpParseNode(type, line)
        , m_name(name)
        , m_key(std::move(key))
    {
    }

    // Makes a new string object at each call, so callers hold the returned `Ref` while they use
    // its pointer.
    Ref<DString> getPyName() const { return DString::newDString(m_name); }

    std::string m_name;
    // Null when no key was written, which is not the same as a key without a value.
    Expression m_key;
};

/// `$(name{key}|default)`
class InsertVarParseNode final : public ConcreteNode<InsertVarParseNode, VarParseNode> {
public:
    InsertVarParseNode(int line, std::string_view name, Expression key, Expression fallback);

    ProcessResult evaluate(TsiNameSpace& ns, TSIProcessor& page) override;
    void serialize(OutputWriter& out) override;
    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
    Ref<DObject> lookUp(TsiNameSpace& ns, TSIProcessor& page);

    // Null when the reference has no default.
    Expression m_pDefault;
};

/// `set`, `assign` and `param`.
class SetVarParseNode final : public ConcreteNode<SetVarParseNode, VarParseNode> {
public:
    enum class Target { Variable, IncludeParameter };

    SetVarParseNode(int line, std::string_view name, Expression key, Expression value, Target target);

    void print(int level) const override;

private:
    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;

    // Released by `run` as soon as it has been evaluated.
    Expression m_value;
    Target m_target;
};

} // namespace OldTSI
