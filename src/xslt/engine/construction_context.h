#pragma once

#include "xslt/engine/budget.h"

#include <xalanc/XSLT/StylesheetConstructionContextDefault.hpp>

namespace xslt {

/// Compiles stylesheets without loading their imports and includes, and notes calls of `document()`.
class ConstructionContext final : public xalanc::StylesheetConstructionContextDefault {
    using Base = StylesheetConstructionContextDefault;

public:
    ConstructionContext(Budget& budget, xalanc::XSLTEngineImpl& engine, xalanc::XPathFactory& paths);

    bool needsDocumentFunction() const { return m_needsDocumentFunction; }

    // The other forms end in these two.
    using Base::createMatchPattern;
    using Base::createXPath;
    xalanc::XPath* createMatchPattern(const xercesc::Locator* locator, const xalanc::XalanDOMString& text,
                                      const xalanc::PrefixResolver& resolver, bool allowVariables,
                                      bool allowKeys) override;
    xalanc::XPath* createXPath(const xercesc::Locator* locator, const xalanc::XalanDOMString& text,
                               const xalanc::PrefixResolver& resolver, bool allowVariables, bool allowKeys) override;

    /// Called for each xsl:import and xsl:include once its place and attributes are checked. It stays empty.
    xalanc::XalanDocument* parseXML(const xalanc::XalanDOMString&, xercesc::DocumentHandler*, xalanc::XalanDocument*,
                                    xercesc::ErrorHandler*) override
    {
        return nullptr;
    }

    // The elements that the library does not know: those of later XSLT versions, and extension elements.
    using Base::createElement;
    xalanc::ElemTemplateElement* createElement(int token, xalanc::Stylesheet& stylesheet, const XMLCh* name,
                                               const xercesc::AttributeList& attributes,
                                               const xercesc::Locator* locator) override;
    xalanc::ElemTemplateElement* createElement(xalanc::Stylesheet& stylesheet, const XMLCh* name,
                                               const xercesc::AttributeList& attributes,
                                               xalanc::ExtensionNSHandler& handler,
                                               const xercesc::Locator* locator) override;

    // Nearly every part of a stylesheet pools a string, also in post-construction.
    using Base::getPooledString;
    const xalanc::XalanDOMString& getPooledString(const xalanc::XalanDOMString& text) override;

private:
    void inspect(const xalanc::XalanDOMString& expression);
    xalanc::ElemTemplateElement* withEmptyFallback(xalanc::ElemTemplateElement* unknown,
                                                   xalanc::Stylesheet& stylesheet);

    Budget& m_budget;
    bool m_needsDocumentFunction = false;
};

} // namespace xslt
