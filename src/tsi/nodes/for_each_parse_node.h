#pragma once

#include "tsi/nodes/bool_exp_parse_node.h"

#include <array>
#include <cstdint>

namespace OldTSI {

/// A loop. Each iteration runs a clone of the body as a child. When it has ended, one that holds an include stays until
/// the page is serialized. Any other is replaced by its output, in which the lists and dictionaries that it writes
/// stay values until then. A loop that runs into a limit shows nothing, and the page goes on.
class ForEachParseNode final : public ConcreteNode<ForEachParseNode> {
public:
    struct Body {
        std::shared_ptr<const ParseNode> root; ///< Null for an empty body.
        int64_t size = 0;                      ///< What vcx-max-esi-iteration-size limits.
    };

    /// `item` may be null.
    ForEachParseNode(int line, Expression item, Expression collection, Body body);

    void serialize(OutputWriter& out) override;
    void print(int level) const override;

private:
    enum Variable { Item, Index, Start, End, Odd, Even, Number, SequenceSize, VariableCount };

    ProcessResult run(TsiNameSpace& ns, TSIProcessor& page) override;
    bool prepare(TsiNameSpace& ns, TSIProcessor& page);
    bool nameVariables(TsiNameSpace& ns, TSIProcessor& page);
    bool evaluateCollection(TsiNameSpace& ns, TSIProcessor& page);
    ProcessResult iterate(TsiNameSpace& ns, TSIProcessor& page);
    bool setVariables(TsiNameSpace& ns) const;
    void setVariable(TsiNameSpace& ns, Variable variable, int64_t value) const;
    void replaceIterationByOutput(TSIProcessor& page);

    Expression m_item;
    Expression m_collection;
    Body m_body;

    std::array<Ref<DString>, VariableCount> m_names;
    Ref<DSequence> m_items; ///< Null for a range of integers.
    int64_t m_rangeStart = 0;
    int m_rangeStep = 1;
    int64_t m_count = 0;
    int64_t m_index = 0;
    bool m_lastChildIsOutput = false;
};

} // namespace OldTSI
