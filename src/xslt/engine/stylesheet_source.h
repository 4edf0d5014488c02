#pragma once

#include "xslt/engine/budget.h"
#include "xslt/engine/xml_text.h"

#include <xalanc/XalanDOM/XalanNode.hpp>
#include <xercesc/sax/DocumentHandler.hpp>

#include <string>
#include <vector>

namespace xslt {

/// The hrefs, as written, of a stylesheet's xsl:import and xsl:include elements.
struct StylesheetReferences {
    std::vector<std::string> imports;
    std::vector<std::string> includes;
};

/// One stylesheet before it is compiled: a fetched text, or an element inside the page. It borrows either.
class StylesheetSource {
public:
    explicit StylesheetSource(const XmlText& text);
    StylesheetSource(const xalanc::XalanNode& element, std::string pageUrl);

    /// The base of the stylesheet's relative URLs.
    const std::string& url() const { return m_url; }

    /// Tells whether the stylesheet is well-formed and which others it needs, without compiling it.
    ParseResult scan(StylesheetReferences& references, CpuTime cpuTime) const;

    /// Reports the stylesheet to `handler`, whose exceptions fail it. The caller watches the budget.
    ParseResult read(xercesc::DocumentHandler& handler, Budget& budget) const;

private:
    const XmlText* m_text = nullptr;
    const xalanc::XalanNode* m_element = nullptr;
    std::string m_url;
};

} // namespace xslt
