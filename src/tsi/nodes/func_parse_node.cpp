/*
 * Evaluates calls and the literals for lists and dictionaries, and keeps the result as the node's
 * value. A call looks for a function defined by the page first and for a built-in second.
 * Arguments are evaluated from left to right in the caller's scope. Errors do not unwind: fail
 * logs them and may fail the page, the value stays null, and callers carry on.
 */
#include "tsi/nodes/func_parse_node.h"

#include "markup/builtins/page_services.h"
#include "markup/messages.h"
#include "pyemul/values.h"
#include "req_manager/variables/tsi_name_space.h"
#include "server_core/metadata.h"
#include "tsi/builtins/tsi_functions.h"
#include "tsi/nodes/operator_parse_node.h"
#include "tsi/nodes/output_writer.h"
#include "tsi/nodes/user_functions.h"
#include "tsi/tsi_processor.h"
#include "utils/debug_log.h"

namespace OldTSI {

using enum TsiDebug::Section;
using enum TsiDebug::Severity;

FuncParseNode::FuncParseNode(int line, Kind kind, std::string_view name, std::vector<Expression> arguments)
    : ConcreteNode(NodeType::Func, line)
    , m_kind(kind)
    , m_name(name)
    , m_arguments(std::move(arguments))
{
}

OperatorParseNode* FuncParseNode::loneRangeOf(BoolExpParseNode& node)
{
    if (node.getNodeType() != NodeType::Func)
        return nullptr;
    const auto& literal = static_cast<FuncParseNode&>(node);
    // `[1..5]` qualifies, `[1..5, 7]` does not, as it has two items and must be built as a list.
    const bool hasOneItem = literal.m_kind == Kind::List && literal.m_arguments.size() == 1;
    return hasOneItem ? OperatorParseNode::asRange(*literal.m_arguments.front()) : nullptr;
}

ProcessResult FuncParseNode::run(TsiNameSpace& ns, TSIProcessor& page)
{
    m_pPythonObj = m_kind == Kind::Call ? call(ns, page) : createMutableObject(ns, page);
    // The value is all that is read from now on, so the argument trees can go. A loop runs clones
    // of its body, so the next turn has its own arguments.
    m_arguments.clear();
    return ProcessResult::Done;
}

Ref<DObject> FuncParseNode::call(TsiNameSpace& ns, TSIProcessor& page)
{
    // This reference keeps the looked-up object alive during the call, even if an argument assigns
    // something else to the variable.
    const Ref<DObject> variable = ns.lookup(FuncDefParseNode::variableNameOf(m_name));
    return variable ? callUserFunction(*variable, ns, page) : callBuiltIn(ns, page);
}

Ref<DObject> FuncParseNode::callUserFunction(DObject& variable, TsiNameSpace& ns, TSIProcessor& page)
{
    const FuncDefParseNode* definition = FuncDefParseNode::heldBy(variable);
    if (!definition)
        return nullptr;
    // ARGS is set in the clone only, so a call inside another function leaves the caller's own
    // ARGS alone.
    const std::shared_ptr<TsiNameSpace> scope = ns.clone();
    const Ref<DList> arguments = DList::newDList();
    for (Ref<DObject>& argument : evaluateArguments(ns, page))
        arguments->append(std::move(argument));
    scope->insert("ARGS", arguments.get());
    return definition->call(*scope, page);
}

Ref<DObject> FuncParseNode::callBuiltIn(TsiNameSpace& ns, TSIProcessor& page)
{
    const markup::BuiltInFunction function = findTsiFunction(m_name);
    // An unknown name is reported before the arguments are evaluated, so they have no effects.
    if (!function) {
        fail(markup::Message::kUnknownFunction, page);
        return nullptr;
    }
    const std::vector<Ref<DObject>> arguments = evaluateArguments(ns, page);
    // An argument may have ended the processing of the page; the function must not run after that.
    if (!page.mayContinue())
        return nullptr;

    markup::PageServices services(page);
    Ref<DObject> result = function(arguments, services);
    if (!result) {
        fail(markup::Message::kFunctionFailed, page);
    } else if (page.debug().wantsInfo()) {
        // The printed form is made only when it will be logged, since a large result is costly to
        // print. It can be null, hence the empty text below.
        const Ref<DString> printed = result->repr();
        page.debug().addMsg(Eval, Info, markup::Message::kFunctionResult, line(), m_name.c_str(),
                            printed ? printed->c_str() : "");
    }
    return result;
}

std::vector<Ref<DObject>> FuncParseNode::evaluateArguments(TsiNameSpace& ns, TSIProcessor& page)
{
    std::vector<Ref<DObject>> values;
    values.reserve(m_arguments.size());
    for (Expression& argument : m_arguments) {
        Ref<DObject> value = argument->evaluateToValue(ns, page);
        // A missing value becomes None instead of being dropped, so the arguments after it keep
        // their positions.
        values.push_back(value ? std::move(value) : noneRef());
    }
    return values;
}

void FuncParseNode::fail(const char* message, TSIProcessor& page) const
{
    page.debug().addMsg(Eval, Error, message, line(), m_name.c_str());
    // The message is logged either way. Only a setting of exactly 1 lets the page survive.
    if (getMetadata(Metadata::DisableFunctionErrors) != 1)
        page.failPage();
}

Ref<DObject> FuncParseNode::createMutableObject(TsiNameSpace& ns, TSIProcessor& page)
{
    return m_kind == Kind::Dictionary ? createDictionary(ns, page) : createList(ns, page);
}

/// A range stands for its items. One that is too long leaves the whole list without a value, but the items after it
/// still run: they may add a header or fail the page.
Ref<DObject> FuncParseNode::createList(TsiNameSpace& ns, TSIProcessor& page)
{
    Ref<DList> list = DList::newDList();
    for (Expression& item : m_arguments) {
        const Ref<DObject> value = item->evaluateToValue(ns, page);
        if (!value)
            list.reset();
        if (!list)
            continue;
        // Only a range is spread out: `[1..3, 7]` gives the four items 1, 2, 3 and 7, while in
        // `[[1, 2], 7]` the inner list stays one item.
        if (!OperatorParseNode::asRange(*item)) {
            list->append(value);
            continue;
        }
        for (const Ref<DObject>& number : value->asDList()->items())
            list->append(number);
    }
    return list;
}

Ref<DObject> FuncParseNode::createDictionary(TsiNameSpace& ns, TSIProcessor& page)
{
    const std::vector<Ref<DObject>> keysAndValues = evaluateArguments(ns, page);
    Ref<DDict> dictionary = DDict::newDDict();
    // Steps over pairs; a last key without a value is left out, so of five entries the one at
    // index 4 is not used. Testing `key + 1` also holds for no entries, where subtracting from the
    // unsigned size would wrap around.
    for (std::size_t key = 0; key + 1 < keysAndValues.size(); key += 2)
        dictionary->setItem(keysAndValues[key].get(), keysAndValues[key + 1].get());
    return dictionary;
}

void FuncParseNode::serialize(OutputWriter& out)
{
    // The value is turned into text only now, so a list that the page changed after this node ran
    // shows its later contents.
    out.writeValue(m_pPythonObj.get());
}

void FuncParseNode::print(int level) const
{
    DEBUG_DETAIL(TSIPROCESSOR, "NestLevel: %d FuncParseNode\n", level);
    // The arguments are not printed, as they are gone once the node has run.
    if (m_kind == Kind::Call)
        DEBUG_DETAIL(TSIPROCESSOR, "Function name = %s\n", m_name.c_str());
    else
        DEBUG_DETAIL(TSIPROCESSOR, "Created %s\n", m_kind == Kind::Dictionary ? "Dict" : "List");
}

} // namespace OldTSI
