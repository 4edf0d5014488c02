#pragma once

#include "xslt/engine/budget.h"
#include "xslt/engine/xml_text.h"

#include <xalanc/XalanSourceTree/XalanSourceTreeDocument.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace xslt {

/// The tree of the XML page that is to be transformed.
class SourceDocument {
public:
    /// Once for each object. The tree is of use only when the text was `Parsed`.
    ParseResult parse(const XmlText& text, CpuTime cpuTime);

    const std::string& url() const { return m_url; }
    xalanc::XalanDocument& tree() { return m_tree; }

    /// The data of the top-level xml-stylesheet processing instructions, in order.
    std::vector<std::string> stylesheetInstructions() const;

    /// The element with that ID, else the first with that `id` attribute, else with that `name`; or null.
    const xalanc::XalanNode* findElement(std::string_view identifier) const;

private:
    Budget m_budget;
    xalanc::XalanSourceTreeDocument m_tree{m_budget};
    std::string m_url;
};

} // namespace xslt
