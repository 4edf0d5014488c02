#pragma once

#include <xalanc/XPath/XObjectFactoryDefault.hpp>
#include <xalanc/XPath/XPathFactoryDefault.hpp>
#include <xalanc/XSLT/XSLTEngineImpl.hpp>
#include <xalanc/XSLT/XSLTProcessorEnvSupportDefault.hpp>
#include <xalanc/XalanSourceTree/XalanSourceTreeDOMSupport.hpp>
#include <xalanc/XalanSourceTree/XalanSourceTreeParserLiaison.hpp>

namespace xslt {

/// Finds the unparsed entities of any source tree, not only of those that the parser liaison has made.
class TreeSupport final : public xalanc::XalanSourceTreeDOMSupport {
public:
    const xalanc::XalanDOMString& getUnparsedEntityURI(const xalanc::XalanDOMString& name,
                                                       const xalanc::XalanDocument& document) const override;
};

/// An XSLT engine with the objects it cannot do without. Nothing lets it parse through its liaison, which would open
/// files and URLs.
struct EngineParts {
    explicit EngineParts(xercesc::MemoryManager& memory);

    xalanc::XalanSourceTreeParserLiaison liaison;
    TreeSupport treeSupport;
    xalanc::XSLTProcessorEnvSupportDefault environment;
    xalanc::XObjectFactoryDefault objects;
    xalanc::XPathFactoryDefault paths;
    xalanc::XSLTEngineImpl engine;
};

} // namespace xslt
