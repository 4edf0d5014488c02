/*
 * Watches what the library puts into a stylesheet while it is being built. Match patterns and
 * XPath expressions are inspected before the base class parses them, so that an overlong one is
 * refused early and a call of `document()` is noted for the finished stylesheet. Elements that the
 * library does not know are given an empty xsl:fallback as they are made. Pooling a string serves
 * as the regular occasion to check the budget.
 */
#include "xslt/engine/construction_context.h"

#include "xslt/engine/expression_text.h"
#include "xslt/engine/strings.h"

#include <xalanc/PlatformSupport/AttributeListImpl.hpp>
#include <xalanc/XSLT/ElemTemplateElement.hpp>

namespace xslt {

using xalanc::ElemTemplateElement;
using xalanc::XalanDOMString;

ConstructionContext::ConstructionContext(Budget& budget, xalanc::XSLTEngineImpl& engine, xalanc::XPathFactory& paths)
    : Base(budget, engine, paths)
    , m_budget(budget)
{
}

xalanc::XPath* ConstructionContext::createMatchPattern(const xercesc::Locator* locator, const XalanDOMString& text,
                                                       const xalanc::PrefixResolver& resolver, bool allowVariables,
                                                       bool allowKeys)
{
    inspect(text);
    return Base::createMatchPattern(locator, text, resolver, allowVariables, allowKeys);
}

xalanc::XPath* ConstructionContext::createXPath(const xercesc::Locator* locator, const XalanDOMString& text,
                                                const xalanc::PrefixResolver& resolver, bool allowVariables,
                                                bool allowKeys)
{
    inspect(text);
    return Base::createXPath(locator, text, resolver, allowVariables, allowKeys);
}

ElemTemplateElement* ConstructionContext::createElement(int token, xalanc::Stylesheet& stylesheet, const XMLCh* name,
                                                        const xercesc::AttributeList& attributes,
                                                        const xercesc::Locator* locator)
{
    ElemTemplateElement* element = Base::createElement(token, stylesheet, name, attributes, locator);
    // Elements that the library knows keep just the children that their stylesheet gives them.
    return token == ELEMNAME_FORWARD_COMPATIBLE ? withEmptyFallback(element, stylesheet) : element;
}

ElemTemplateElement* ConstructionContext::createElement(xalanc::Stylesheet& stylesheet, const XMLCh* name,
                                                        const xercesc::AttributeList& attributes,
                                                        xalanc::ExtensionNSHandler& handler,
                                                        const xercesc::Locator* locator)
{
    return withEmptyFallback(Base::createElement(stylesheet, name, attributes, handler, locator), stylesheet);
}

// The library takes a short cut to an xsl:call-template that is an only child. From an unknown element, which should
// not run the call at all, it then never finds back, and corrupts the engine.
ElemTemplateElement* ConstructionContext::withEmptyFallback(ElemTemplateElement* unknown,
                                                            xalanc::Stylesheet& stylesheet)
{
    // The fallback goes in before the stylesheet's own children are added, so an xsl:call-template
    // among them is never an only child. Being empty, it writes nothing when it is run.
    const xalanc::AttributeListImpl none(m_budget);
    unknown->appendChildElem(Base::createElement(ELEMNAME_FALLBACK, stylesheet, none, nullptr));
    return unknown;
}

const XalanDOMString& ConstructionContext::getPooledString(const XalanDOMString& text)
{
    // A limit reached while building surfaces here as an exception, which leaves the stylesheet
    // half built.
    m_budget.check();
    return Base::getPooledString(text);
}

void ConstructionContext::inspect(const XalanDOMString& expression)
{
    // The length is tested first, so that the search for `document()` below only sees text of
    // bounded length.
    refuseOverlongExpression(viewOf(expression));
    // One call is enough: once the flag is set it stays set, and later expressions are not
    // searched.
    m_needsDocumentFunction = m_needsDocumentFunction || callsDocumentFunction(viewOf(expression));
}

} // namespace xslt
