/*
 * Parses the page into a tree under a CPU time limit, then answers questions about it: which
 * stylesheets it names at top level, and which element an identifier means. The tree takes its
 * memory from the object's own budget, so its nodes are valid no longer than the object.
 */
#include "xslt/engine/source_document.h"

#include "xslt/engine/strings.h"
#include "xslt/engine/tree_walk.h"
#include "xslt/engine/xml_parser.h"

#include <xalanc/XalanDOM/XalanNamedNodeMap.hpp>

namespace xslt {

using xalanc::XalanNode;

ParseResult SourceDocument::parse(const XmlText& text, CpuTime cpuTime)
{
    m_url = text.url;
    const Budget::Watch watch(m_budget, cpuTime);
    return parseIntoTree(text, m_tree, m_budget);
}

std::vector<std::string> SourceDocument::stylesheetInstructions() const
{
    std::vector<std::string> instructions;
    // Visits the document's own children, so an instruction inside the root element is not found.
    for (const XalanNode* node = m_tree.getFirstChild(); node; node = node->getNextSibling()) {
        const std::u16string_view target = viewOf(node->getNodeName());
        if (node->getNodeType() == XalanNode::PROCESSING_INSTRUCTION_NODE
            && (target == u"xml-stylesheet" || target == u"xml:stylesheet"))
            instructions.push_back(toUtf8(viewOf(node->getNodeValue())));
    }
    return instructions;
}

const XalanNode* SourceDocument::findElement(std::string_view identifier) const
{
    xercesc::MemoryManager& memory = xalanc::XalanMemMgrs::getDefault();
    const xalanc::XalanDOMString wanted = toXalan(identifier, memory);
    // Finds IDs that a DTD declares; the search below serves attributes that are merely called
    // `id` or `name`.
    if (const XalanNode* element = m_tree.getElementById(wanted))
        return element;

    // The whole tree is searched for `id` before `name`, so a match by `id` wins even when an
    // element with that `name` stands earlier.
    for (const std::u16string_view attributeName : {u"id", u"name"}) {
        const xalanc::XalanDOMString name = toXalan(attributeName, memory);
        const XalanNode* element = findDescendant(m_tree, [&](const XalanNode& node, int) {
            const XalanNode* attribute = node.getAttributes() ? node.getAttributes()->getNamedItem(name) : nullptr;
            return attribute && attribute->getNodeValue() == wanted;
        });
        if (element)
            return element;
    }
    return nullptr;
}

} // namespace xslt
