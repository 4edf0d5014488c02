/*
 * Fills Xalan's global function tables, which compiled stylesheets draw on, so it has to run
 * before stylesheets are compiled or run. The library's extensions go in first, then the
 * replacements for `evaluate` and `system-property` defined here, then the search functions. The
 * tables keep clones, so the objects passed in can be temporaries, and the classes here hold no
 * state of their own.
 */
#include "xslt/functions/library_functions.h"

#include "xslt/engine/expression_text.h"
#include "xslt/engine/strings.h"
#include "xslt/functions/search_functions.h"

#include <xalanc/XPath/XObjectFactory.hpp>
#include <xalanc/XPath/XPath.hpp>
#include <xalanc/XPath/XalanQName.hpp>
#include <xalanc/XSLT/XSLTEngineImpl.hpp>
#include <xalanc/XSLT/XSLTProcessorEnvSupportDefault.hpp>
#include <xalanc/XalanExtensions/FunctionEvaluate.hpp>
#include <xalanc/XalanExtensions/XalanExtensions.hpp>

namespace xslt {
namespace {

using xalanc::XalanDOMString;
using xalanc::XalanNode;
using xalanc::XObjectPtr;
using xalanc::XPathExecutionContext;

// A number and not a string, as XSLT 1.0 specifies, so it prints as `1`.
constexpr double kXsltVersion = 1.0;
constexpr const XMLCh* kVendor = u"Ombrix";
constexpr const XMLCh* kVendorUrl = u"http://ombrix.example/";
// Must equal the namespace under which the library registers its own `evaluate`, or the
// replacement would stand beside it instead of taking its place.
constexpr std::u16string_view kXalanNamespace = u"http://xml.apache.org/xalan";

/// The library's function would answer with the environment variables of the server.
class FunctionSystemProperty final : public xalanc::Function {
public:
    using Function::execute;
    // Answers from fixed values once the prefix is known to mean the XSLT namespace. For
    // `xsl:version` the colon is at 3, which gives the prefix `xsl` and the property `version`,
    // and the result is 1. Where a problem is reported and the report returns, the result is the
    // empty string.
    XObjectPtr execute(XPathExecutionContext& context, XalanNode* node, XObjectPtr argument,
                       const xercesc::Locator* locator) const override
    {
        const auto report = [&](XPathExecutionContext::eClassification kind, const std::u16string& text) {
            context.problem(XPathExecutionContext::eXSLTProcessor, kind, toXalan(text, context.getMemoryManager()),
                            locator, node);
        };
        xalanc::XObjectFactory& factory = context.getXObjectFactory();
        const std::u16string name(viewOf(argument->str(context)));
        if (!xalanc::XalanQName::isValidQName(name.c_str(), name.size()))
            report(XPathExecutionContext::eError, u"The property '" + name + u"' is not a valid QName.");
        const std::size_t colon = name.find(u':');
        // A name without a prefix is in no namespace and so cannot be an XSLT property. That is no
        // error, so nothing is reported.
        if (colon == name.npos)
            return factory.createString(u"");

        const std::u16string prefix = name.substr(0, colon);
        const std::u16string property = name.substr(colon + 1);
        // The namespace decides, not the prefix itself: a stylesheet may bind any prefix to XSLT.
        // Null means that the prefix has no declaration in scope.
        const XalanDOMString* uri = context.getNamespaceForPrefix(toXalan(prefix, context.getMemoryManager()));
        if (!uri)
            report(XPathExecutionContext::eError, u"The prefix '" + prefix + u"' is not declared.");
        else if (*uri != xalanc::XSLTEngineImpl::getXSLNameSpaceURL())
            report(XPathExecutionContext::eWarning,
                   u"Don't currently do anything with namespace " + std::u16string(viewOf(*uri)) + u" in property: "
                       + name);
        else if (property == u"version")
            return factory.createNumber(kXsltVersion);
        else if (property == u"vendor")
            return factory.createString(kVendor);
        else if (property == u"vendor-url")
            return factory.createString(kVendorUrl);
        else
            report(XPathExecutionContext::eWarning, u"XSL Property not supported: " + name);
        return factory.createString(u"");
    }

    Function* clone(xercesc::MemoryManager& memory) const override { return xalanc::XalanCopyConstruct(memory, *this); }

private:
    // The library asks for this text when the function is called with a number of arguments for
    // which it has no `execute`.
    const XalanDOMString& getError(XalanDOMString& text) const override
    {
        return text.assign(u"The function 'system-property' accepts only one argument.");
    }
};

/// The expression may come from the client, and gets the test that those of a stylesheet get.
class FunctionEvaluate final : public xalanc::FunctionEvaluate {
public:
    using xalanc::FunctionEvaluate::execute;
    XObjectPtr execute(XPathExecutionContext& context, XalanNode* node, const XObjectArgVectorType& arguments,
                       const xercesc::Locator* locator) const override
    {
        // Tested before the base class gets to compile the expression. Calls with another number
        // of arguments, or a null one, go to the library's version untested.
        if (arguments.size() == 1 && !arguments[0].null())
            refuseOverlongExpression(viewOf(arguments[0]->str(context)));
        return xalanc::FunctionEvaluate::execute(context, node, arguments, locator);
    }

    FunctionEvaluate* clone(xercesc::MemoryManager& memory) const override
    {
        return xalanc::XalanCopyConstruct(memory, *this);
    }
};

} // namespace

void installLibraryFunctions()
{
    // The installed functions outlive every single transformation, so they come from the default
    // manager and not from a budget.
    xercesc::MemoryManager& memory = xalanc::XalanMemMgrs::getDefault();
    // Must come before the next call: a later installation under the same name replaces the
    // earlier one, so the reverse order would bring back the library's `evaluate`.
    xalanc::XalanExtensionsInstaller::installGlobal(memory);
    xalanc::XSLTProcessorEnvSupportDefault::installExternalFunctionGlobal(
        toXalan(kXalanNamespace, memory), toXalan(u"evaluate", memory), FunctionEvaluate());
    xalanc::XPath::installFunction(u"system-property", FunctionSystemProperty());
    installSearchFunctions();
}

} // namespace xslt
