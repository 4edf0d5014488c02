/*
 * Looks at the text of match patterns and XPath expressions before the base class parses them,
 * while Xalan builds a stylesheet. Each text goes through inspect, which refuses one that is too
 * long and notes in a flag whether the document function is called. Pooled strings skip that
 * inspection and only have the budget checked.
 */
#include "req_manager/xsltprocessor/engine/construction_context.h"

#include "req_manager/xsltprocessor/engine/expression_text.h"
#include "req_manager/xsltprocessor/engine/strings.h"

namespace xslt {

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

const XalanDOMString& ConstructionContext::getPooledString(const XalanDOMString& text)
{
    m_budget.check();
    return Base::getPooledString(text);
}

void ConstructionContext::inspect(const XalanDOMString& expression)
{
    // A refusal can reach the caller only as an exception, which also keeps the text from the base
    // class's parser.
    refuseOverlongExpression(viewOf(expression));
    // Once one expression has set the flag it stays set, and later expressions are no longer
    // searched.
    m_needsDocumentFunction = m_needsDocumentFunction || callsDocumentFunction(viewOf(expression));
}

} // namespace xslt
