/*
 * Defines, calls and returns from the functions of a page. `NamespaceParseNode` stores each
 * definition as a variable, from which `heldBy` gets it back. `call` then runs a clone of the
 * definition, and a `ReturnParseNode` in the body finds that clone among its ancestors and leaves
 * the result there for `call` to take.
 */
#include "tsi/nodes/user_functions.h"

#include "markup/messages.h"
#include "pyemul/dcobject.h"
#include "req_manager/variables/tsi_name_space.h"
#include "server_core/metadata.h"
#include "tsi/tsi_processor.h"

namespace OldTSI {

using enum TsiDebug::Section;
using enum TsiDebug::Severity;

namespace {

using SharedDefinition = std::shared_ptr<const FuncDefParseNode>;

/// The value keeps the definition alive: a fragment can store it into a dictionary of the page, and then end.
Ref<DCObject> asValue(const SharedDefinition& definition)
{
    // The value owns a shared pointer of its own on the heap, and its deleter gives up that one
    // share.
    return DCObject::newDCObject(new SharedDefinition(definition),
                                 [](void* held) { delete static_cast<SharedDefinition*>(held); });
}

} // namespace

FuncDefParseNode::FuncDefParseNode(int line, std::string_view name, std::unique_ptr<ParseNode> body)
    : ConcreteNode(NodeType::FuncDef, line)
    , m_name(name)
{
    addChild(std::move(body));
}

std::string FuncDefParseNode::variableNameOf(std::string_view functionName)
{
    return std::string("_").append(functionName);
}

const FuncDefParseNode* FuncDefParseNode::heldBy(DObject& value)
{
    const DCObject* holder = value.asDCObject();
    return holder ? static_cast<SharedDefinition*>(holder->pointer())->get() : nullptr;
}

Ref<DObject> FuncDefParseNode::call(TsiNameSpace& scope, TSIProcessor& page) const
{
    if (!page.mayRepeat() || !page.mayNest())
        return nullptr;
    const int32_t limit = getMetadata(Metadata::EsiMaxUserfunctionDepth);
    // `run` raises the depth during the body, so with a limit of 5 the calls made at depths 0 to 4
    // run, and one made at depth 5 fails the page.
    if (page.userFunctionDepth() >= limit) {
        page.debug().addMsg(Eval, Error, markup::Message::kCallsTooDeep, page.userFunctionDepth(), limit);
        page.failPage();
        return nullptr;
    }

    const uint64_t includesBefore = page.includeCount();
    // The definition is shared and const, and a recursive call may start while an outer one is
    // running, so each call needs its own node states and result.
    std::unique_ptr<FuncDefParseNode> copy = cloneNode(*this);
    copy->process(scope, page);
    Ref<DObject> result = std::move(copy->m_result);
    // When the body met an include, the clone goes to the page instead of being destroyed on
    // return. The result has to be taken out before that, as `copy` is empty afterwards.
    if (page.includeCount() != includesBefore)
        page.keepUntilEnd(std::move(copy));
    return result;
}

// The parser admits no `eval` in a function, so the body never suspends.
ProcessResult FuncDefParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    ++page.userFunctionDepth();
    const ProcessResult result = getProcessedChild()->process(ns, page);
    --page.userFunctionDepth();
    if (result == ProcessResult::Break) {
        page.debug().addMsg(Eval, Error, markup::Message::kBreakOutsideLoop);
        page.failPage();
    }
    // A `Return` from the body stops here too, so it ends this function and not the code that
    // called it.
    return ProcessResult::Done;
}

ProcessResult NamespaceParseNode::run(TsiNameSpace& ns, TSIProcessor&)
{
    for (const SharedDefinition& definition : m_entries)
        ns.insert(FuncDefParseNode::variableNameOf(definition->name()), asValue(definition).get());
    return ProcessResult::Done;
}

ProcessResult ReturnParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    // Without an expression the result stays null, which `call` passes on.
    if (m_pRetExp)
        findFuncDefParent().setResult(m_pRetExp->evaluateToValue(ns, page));
    return ProcessResult::Return;
}

FuncDefParseNode& ReturnParseNode::findFuncDefParent() const
{
    ParseNode* node = findAncestor(NodeType::FuncDef);
    FRAG_ASSERT(node != nullptr);
    return static_cast<FuncDefParseNode&>(*node);
}

} // namespace OldTSI
