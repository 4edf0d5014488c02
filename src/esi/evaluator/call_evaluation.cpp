// Calls of user functions and of built-in ones.

#include "esi/builtins/esi_functions.h"
#include "esi/evaluator/esi_processor.h"
#include "markup/builtins/page_services.h"
#include "markup/messages.h"

namespace VCX::ESI {
namespace {

/// Keeps the variables of built-in functions in the scope of their call.
class ScopedServices final : public markup::PageServices {
public:
    ScopedServices(markup::PageProcessor& page, NamespaceContext& scope)
        : PageServices(page)
        , m_scope(scope)
    {
    }

    Ref<DObject> lookupVariable(std::string_view name) override { return shareRef(m_scope.lookup(name)); }
    void setVariable(std::string_view name, DObject* value) override { m_scope.insert(name, shareRef(value)); }

private:
    NamespaceContext& m_scope;
};

} // namespace

Ref<DObject> ESIProcessor::evaluateCall(const FunctionExpression& call, NamespaceContext& scope)
{
    Ref<DList> arguments = evaluateList(call.getParams(), scope);
    // The arguments are evaluated even for a name that turns out to be unknown. Evaluating them
    // can end the run, and the null result then adds no error of its own.
    if (m_abandoned)
        return nullptr;
    // A function that the page defines hides a built-in one of the same name.
    if (const FunctionDefStatement* function = scope.lookupFunction(call.getName()))
        return callUserFunction(*function, std::move(arguments), scope);
    if (call.getBuiltIn())
        return callBuiltIn(call, *arguments, scope);

    // The flag holds back only the error; the message is written either way.
    if (!m_noFunctionErrors)
        setError("Unknown function name");
    getDebug().addMsg(Section::Eval, Severity::Error, markup::Message::kUnknownFunction, call.getLineNo(),
                      call.getName().c_str());
    return nullptr;
}

/// The body runs on a stack of its own, so no attempt of the caller's catches for it; what it writes is dropped.
Ref<DObject> ESIProcessor::callUserFunction(const FunctionDefStatement& function, Ref<DList> arguments,
                                            NamespaceContext& scope)
{
    // With a maximum of 2, calls start at depths 0 and 1, and a third one nested in them fails.
    if (m_funcDepth >= m_maxFuncDepth) {
        setError("Maximum function depth exceeded");
        return nullptr;
    }
    if (!hasTimeLeft())
        return nullptr;

    // The caller's scope is the parent, but ARGS is set in this one, so a nested call does not
    // overwrite the caller's.
    NamespaceContext locals(&scope);
    locals.insert("ARGS", std::move(arguments));
    auto output = std::make_unique<OutputStream>();
    ContextStack stack(nullptr, locals, *output);
    stack.push(function.getChildListHead());

    // Lets retireStream tell the includes that the body starts from earlier ones.
    const std::size_t includesBefore = m_includes.size();
    ++m_funcDepth;
    process(stack);
    --m_funcDepth;
    // Handed on instead of being freed here, since an include that the body started may answer
    // only after the return.
    retireStream(std::move(output), includesBefore);
    return std::move(stack.m_retval);
}

Ref<DObject> ESIProcessor::callBuiltIn(const FunctionExpression& call, const DList& arguments, NamespaceContext& scope)
{
    ScopedServices services(m_rm, scope);
    Ref<DObject> result = callESIBuiltIn(*call.getBuiltIn(), arguments.items(), services, m_features);
    const char* name = call.getName().c_str();
    if (!result) {
        getDebug().addMsg(Section::Eval, Severity::Info, markup::Message::kFunctionFailed, call.getLineNo(), name);
        if (!m_noFunctionErrors)
            setError("Function failed");
        return nullptr;
    }

    // Printing the value costs a string, so it is done only when it is wanted. None is still shown
    // as such here, before it becomes an empty string below.
    if (getDebug().wantsInfo()) {
        const Ref<DString> printed = result->repr();
        getDebug().addMsg(Section::Eval, Severity::Info, markup::Message::kFunctionResult, call.getLineNo(), name,
                          printed ? printed->c_str() : "");
    }
    if (result.get() == Py_None)
        return DString::newDString({});
    return result;
}

} // namespace VCX::ESI
