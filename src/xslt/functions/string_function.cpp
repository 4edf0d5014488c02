#include "xslt/functions/string_function.h"

#include "xslt/engine/execution_context.h"
#include "xslt/engine/strings.h"

#include <xalanc/XPath/Function.hpp>

#include <vector>

namespace xslt {
namespace {

class StringFunctionAdapter final : public xalanc::Function {
public:
    explicit StringFunctionAdapter(const StringFunction& function)
        : m_function(function)
    {
    }

    using Function::execute;
    xalanc::XObjectPtr execute(xalanc::XPathExecutionContext& context, xalanc::XalanNode* node,
                               const XObjectArgVectorType& values, const xercesc::Locator* locator) const override
    {
        if (values.size() < m_function.minArguments || values.size() > m_function.maxArguments)
            generalError(context, node, locator);

        std::vector<std::u16string_view> arguments;
        for (const xalanc::XObjectPtr& value : values)
            arguments.push_back(value.null() ? u"" : viewOf(value->str(context)));
        const std::u16string result = m_function.body(arguments, dynamic_cast<ExecutionContext&>(context).host());
        return context.getXObjectFactory().createString(result.c_str(), result.size());
    }

    Function* clone(xercesc::MemoryManager& memory) const override { return xalanc::XalanCopyConstruct(memory, *this); }

private:
    const xalanc::XalanDOMString& getError(xalanc::XalanDOMString& text) const override
    {
        return text.assign(m_function.usage.data(), m_function.usage.size());
    }

    const StringFunction& m_function;
};

} // namespace

void installStringFunctions(std::string_view namespaceHost, std::span<const StringFunction> functions)
{
    xercesc::MemoryManager& memory = xalanc::XalanMemMgrs::getDefault();
    const xalanc::XalanDOMString uri = toXalan("http://" + std::string(namespaceHost) + "/xslt/1.0", memory);
    for (const StringFunction& function : functions) {
        xalanc::XSLTProcessorEnvSupportDefault::installExternalFunctionGlobal(uri, toXalan(function.name, memory),
                                                                              StringFunctionAdapter(function));
    }
}

} // namespace xslt
