/*
 * Reads and writes the variables of a page. A reference looks its name up, with a key if it has
 * one, falls back to its default, and leaves the value in `m_pPythonObj` for `serialize`. An
 * assignment evaluates its value first and its key second, then stores into the namespace or, for
 * a parameter, hands the pair of name and value to the page.
 */
#include "tsi/nodes/var_parse_node.h"

#include "req_manager/variables/tsi_name_space.h"
#include "tsi/nodes/output_writer.h"
#include "tsi/tsi_processor.h"
#include "utils/debug_log.h"

namespace OldTSI {

InsertVarParseNode::InsertVarParseNode(int line, std::string_view name, Expression key, Expression fallback)
    : ConcreteNode(NodeType::InsertVar, line, name, std::move(key))
    , m_pDefault(std::move(fallback))
{
}

ProcessResult InsertVarParseNode::evaluate(TsiNameSpace& ns, TSIProcessor& page)
{
    m_pPythonObj = lookUp(ns, page);
    // Recorded whether or not the lookup found a value.
    if (m_name == "GEO")
        page.features().set(Feature::GeoUsed);
    // The default is evaluated only when the lookup gave nothing, and its value counts only if
    // that evaluation was `Done`.
    if (!m_pPythonObj && m_pDefault && m_pDefault->evaluate(ns, page) == ProcessResult::Done)
        m_pPythonObj = m_pDefault->getPyObject();
    return ProcessResult::Done;
}

ProcessResult InsertVarParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    // Only `run` swaps a container for its text; `evaluate` by itself leaves the live object in
    // place.
    evaluate(ns, page);
    // The page shows a list or dictionary as it is now, whatever is stored into it later.
    if (m_pPythonObj && m_pPythonObj->isContainer())
        m_pPythonObj = page.keepTextOf(*m_pPythonObj);
    return ProcessResult::Done;
}

Ref<DObject> InsertVarParseNode::lookUp(TsiNameSpace& ns, TSIProcessor& page)
{
    if (!m_key)
        return ns.lookup(m_name);
    const Ref<DObject> key = m_key->evaluateToValue(ns, page);
    // A key that yields no value makes the whole lookup null, so the default applies.
    return key ? ns.lookup(getPyName().get(), key.get()) : nullptr;
}

void InsertVarParseNode::serialize(OutputWriter& out)
{
    out.writeValue(m_pPythonObj.get());
}

void InsertVarParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d InsertVarParseNode\n", level);
    if (m_key)
        DEBUG_DETAIL(TSIPROCESSOR, "var sub index: %p\n", static_cast<void*>(m_key.get()));
    if (m_pDefault)
        DEBUG_DETAIL(TSIPROCESSOR, "var default value: %p\n", static_cast<void*>(m_pDefault.get()));
    ParseNode::print(level);
}

SetVarParseNode::SetVarParseNode(int line, std::string_view name, Expression key, Expression value, Target target)
    : ConcreteNode(NodeType::SetVar, line, name, std::move(key))
    , m_value(std::move(value))
    , m_target(target)
{
}

ProcessResult SetVarParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    // `m_value` is gone after this step, so a node can run only once; a repeated body needs a
    // fresh clone.
    const Ref<DObject> value = m_value->evaluateToValue(ns, page);
    // The expression would hold every intermediate value until the end of the page.
    m_value.reset();
    // A parameter ignores the key, and gives `False` when the page does not accept it.
    if (m_target == Target::IncludeParameter)
        return page.insertParam(getPyName().get(), value.get()) ? ProcessResult::Done : ProcessResult::False;

    Ref<DObject> key = m_key ? m_key->evaluateToValue(ns, page) : nullptr;
    // Strings and integers serve as keys as they are; a key of another type is replaced by its
    // text.
    if (key && !key->asDString() && !key->asDInt())
        key = key->str();
    // Nothing is stored when the value is missing, or when a key was written but has no value.
    if (value && (key || !m_key))
        ns.insert(getPyName().get(), key.get(), value.get());
    return ProcessResult::Done;
}

void SetVarParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d SetVarParseNode - Param: %d\n", level,
                 m_target == Target::IncludeParameter);
    ParseNode::print(level);
}

} // namespace OldTSI
