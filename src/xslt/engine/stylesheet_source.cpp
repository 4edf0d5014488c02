/*
 * Delivers a stylesheet as SAX events, either by parsing its text or by replaying an element of a
 * page that is already parsed. `read` sends the events to whatever handler it is given. `scan`
 * uses the same path with a handler of its own that notes the imports and includes, so both forms
 * of stylesheet are scanned alike.
 */
#include "xslt/engine/stylesheet_source.h"

#include "xslt/engine/strings.h"
#include "xslt/engine/xml_parser.h"

#include <xalanc/PlatformSupport/AttributeListImpl.hpp>
#include <xalanc/XSLT/XSLTEngineImpl.hpp>
#include <xalanc/XalanDOM/XalanNamedNodeMap.hpp>
#include <xercesc/sax/HandlerBase.hpp>

#include <map>

namespace xslt {
namespace {

using xalanc::XalanNode;

bool declaresNamespace(std::u16string_view attributeName)
{
    return attributeName == u"xmlns" || attributeName.starts_with(u"xmlns:");
}

// Collects the hrefs from the root's children, where XSLT allows imports and includes. The handler
// receives names with their prefixes, so it resolves namespaces itself from the declarations on
// the root and on the element at hand.
class ReferenceCollector final : public xercesc::HandlerBase {
public:
    explicit ReferenceCollector(StylesheetReferences& references)
        : m_references(references)
    {
    }

    void startElement(const XMLCh* name, xercesc::AttributeList& attributes) override
    {
        // The root has depth 1 and its children depth 2. Anything deeper is just counted, so that
        // `endElement` finds its way back.
        ++m_depth;
        if (m_depth == 1)
            enterRoot(name, attributes);
        else if (m_depth == 2 && m_isStylesheet)
            collect(xsltName(name, attributes), attributes.getValue(u"href"));
    }

    void endElement(const XMLCh*) override { --m_depth; }

private:
    void enterRoot(const XMLCh* name, const xercesc::AttributeList& attributes)
    {
        // Copied, because the attribute list is valid only during the callback and the children
        // need the declarations later.
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            if (declaresNamespace(attributes.getName(i)))
                m_rootNamespaces[attributes.getName(i)] = attributes.getValue(i);
        }
        const std::u16string_view localName = xsltName(name, attributes);
        // With any other root, such as a literal result element used as a stylesheet, nothing is
        // collected.
        m_isStylesheet = localName == u"stylesheet" || localName == u"transform";
    }

    void collect(std::u16string_view localName, const XMLCh* href)
    {
        // `href` is null when the attribute is missing; such an element is passed over.
        if (href && localName == u"import")
            m_references.imports.push_back(toUtf8(href));
        else if (href && localName == u"include")
            m_references.includes.push_back(toUtf8(href));
    }

    /// The local name of the root or a child of it; empty outside the XSLT namespace.
    std::u16string_view xsltName(std::u16string_view name, const xercesc::AttributeList& attributes)
    {
        // For "xsl:import" the colon is at 3, the declaration is "xmlns:xsl" and the local name
        // "import". Without a prefix the declaration is "xmlns", and `npos + 1` below wraps to 0,
        // which keeps the whole name.
        const std::size_t colon = name.find(u':');
        const std::u16string declaration = colon == name.npos ? u"xmlns" : u"xmlns:" + std::u16string(name, 0, colon);
        const XMLCh* own = attributes.getValue(declaration.c_str());
        // A declaration on the element itself overrides the root's, even an empty one. An
        // undeclared prefix gets an empty entry in the map, which does not match the XSLT
        // namespace.
        const std::u16string_view uri = own ? own : std::u16string_view(m_rootNamespaces[declaration]);
        return uri == viewOf(xalanc::XSLTEngineImpl::getXSLNameSpaceURL()) ? name.substr(colon + 1) : u"";
    }

    StylesheetReferences& m_references;
    std::map<std::u16string, std::u16string> m_rootNamespaces; ///< By the name of the declaring attribute.
    bool m_isStylesheet = false;
    int m_depth = 0;
};

/// Reports an element of a tree as the parser would report it as a document.
class ElementReplay {
public:
    ElementReplay(xercesc::DocumentHandler& handler, Budget& budget)
        : m_handler(handler)
        , m_budget(budget)
    {
    }

    void replayAsDocument(const XalanNode& element)
    {
        m_handler.startDocument();
        // The element may use prefixes declared further out in the page. Their declarations wait
        // in `m_attributes` until the first start tag, which reports them as the element's own.
        addInheritedNamespaces(element.getParentNode());
        replayElement(element);
        m_handler.endDocument();
    }

private:
    // Outermost first: a later attribute replaces an earlier one of its name.
    void addInheritedNamespaces(const XalanNode* ancestor)
    {
        // The recursion ends at the document node, or at once for an element without a parent.
        if (!ancestor || ancestor->getNodeType() != XalanNode::ELEMENT_NODE)
            return;
        addInheritedNamespaces(ancestor->getParentNode());
        addAttributes(*ancestor, declaresNamespace);
    }

    void addAttributes(const XalanNode& element, bool (*isWanted)(std::u16string_view name))
    {
        const xalanc::XalanNamedNodeMap& attributes = *element.getAttributes();
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            m_budget.check();
            const XalanNode& attribute = *attributes.item(i);
            const std::u16string_view name = viewOf(attribute.getNodeName());
            // The prefix `xml` is bound without a declaration, so nothing is lost. The name comes
            // from a `XalanDOMString`, so `data()` ends in NUL as `addAttribute` needs.
            if (isWanted(name) && name != u"xmlns:xml")
                m_attributes.addAttribute(name.data(), u"CDATA", attribute.getNodeValue().c_str());
        }
    }

    void replayElement(const XalanNode& element)
    {
        // Comes after the inherited declarations, so the element's own `xmlns:a` replaces one from
        // an ancestor.
        addAttributes(element, [](std::u16string_view) { return true; });
        m_handler.startElement(element.getNodeName().c_str(), m_attributes);
        // The children fill the same list, so it must be empty before they are replayed. This also
        // keeps the inherited declarations on the outermost element alone.
        m_attributes.clear();
        for (const XalanNode* child = element.getFirstChild(); child; child = child->getNextSibling())
            replay(*child);
        m_handler.endElement(element.getNodeName().c_str());
    }

    void replay(const XalanNode& node)
    {
        // Checked for each node, so that a large element cannot outrun the limits between
        // attributes. Comments and other kinds of node not named below are dropped.
        m_budget.check();
        const xalanc::XalanDOMString& value = node.getNodeValue();
        if (node.getNodeType() == XalanNode::ELEMENT_NODE)
            replayElement(node);
        else if (node.getNodeType() == XalanNode::TEXT_NODE)
            m_handler.characters(value.c_str(), value.length());
        else if (node.getNodeType() == XalanNode::PROCESSING_INSTRUCTION_NODE)
            m_handler.processingInstruction(node.getNodeName().c_str(), value.c_str());
    }

    xercesc::DocumentHandler& m_handler;
    Budget& m_budget;
    // Must stay below `m_budget`, from which it is initialized.
    xalanc::AttributeListImpl m_attributes{m_budget};
};

} // namespace

// Each constructor sets one of the two pointers, and `read` picks its path by `m_text`. The text
// or the element must outlive this object.
StylesheetSource::StylesheetSource(const XmlText& text)
    : m_text(&text)
    , m_url(text.url)
{
}

StylesheetSource::StylesheetSource(const XalanNode& element, std::string pageUrl)
    : m_element(&element)
    , m_url(std::move(pageUrl))
{
}

ParseResult StylesheetSource::scan(StylesheetReferences& references, CpuTime cpuTime) const
{
    // Drops the results of an earlier scan. After a failed scan the lists may hold what was found
    // up to the error.
    references = {};
    ReferenceCollector collector(references);
    // Serves this scan alone. The collected hrefs are ordinary strings, so they outlive it.
    Budget budget;
    const Budget::Watch watch(budget, cpuTime);
    return read(collector, budget);
}

ParseResult StylesheetSource::read(xercesc::DocumentHandler& handler, Budget& budget) const
{
    if (m_text)
        return parseIntoHandler(*m_text, handler, budget);
    try {
        ElementReplay(handler, budget).replayAsDocument(*m_element);
        return {};
    } catch (...) {
        // The text path reports errors through its result, so exceptions of the replay, the
        // handler's included, are turned into one here. `currentFailure` needs the exception still
        // in flight.
        return {ParseResult::State::Failed, {}, currentFailure()};
    }
}

} // namespace xslt
