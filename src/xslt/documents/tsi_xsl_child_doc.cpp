/*
 * Scans a stylesheet for the imports and includes that it names, starts a child for each, and
 * hands out the finished tree. The text arrives by fetch through `parseText`, or from an element
 * of the page through `embed`; both fill the references that `fetchStylesheets` turns into
 * children. The order of the children is their precedence, and the tree and the document count are
 * gathered by recursion over them.
 */
#include "xslt/documents/tsi_xsl_child_doc.h"

#include "utils/debug_log.h"
#include "xslt/messages.h"
#include "xslt/tsi_xslt_processor.h"

#include <algorithm>

using State = xslt::ParseResult::State;

// Only the address of the page's request is kept, so that request must live as long as hrefs are
// resolved here.
void TsiXSLChildDoc::embed(const xalanc::XalanNode& element, const std::string& pageUrl,
                           const TSIXSLTProcessor& pageRequest)
{
    m_pageRequest = &pageRequest;
    // A tree is well-formed. Should the time run out, the compilation will say so.
    m_source.emplace(element, pageUrl).scan(m_references, pageRequest.getCpuTimeLeft());
}

const RequestManager& TsiXSLChildDoc::baseRequest() const
{
    return m_pageRequest ? *m_pageRequest : owner();
}

xslt::ParseResult TsiXSLChildDoc::parseText()
{
    return m_source.emplace(text()).scan(m_references, owner().getCpuTimeLeft());
}

void TsiXSLChildDoc::reportParse(State state, double milliseconds)
{
    if (state == State::Suspended)
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXSLChildDoc::%s suspended - Found an external entity\n",
                      isResumed() ? "continueParsing" : "parseXML");
    else if (state == State::Failed && isResumed())
        DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXSLChildDoc::continueParsing failed\n");
    else if (state == State::Failed)
        DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXSLChildDoc::parseXML failed, m_parseTime=%lf\n", milliseconds);
    xslt::messages::kXslParseTime.addTo(owner().debug(), milliseconds);
}

// An include is an import that takes precedence over all the real ones.
void TsiXSLChildDoc::fetchStylesheets()
{
    // Imports must come first, as later children are put in front. If one cannot be started, the
    // includes are not tried.
    if (createChildFromList(m_references.imports))
        createChildFromList(m_references.includes);
}

// Each child goes to the front, so the last href ranks highest: imports a and b, then includes c
// and d, give d, c, b, a. The child is stored before it is started, and stays in the list if that
// fails.
bool TsiXSLChildDoc::createChildFromList(const std::vector<std::string>& hrefs)
{
    return std::ranges::all_of(hrefs, [this](const std::string& href) {
        TsiXSLChildDoc& child = *m_children.emplace_front(std::make_unique<TsiXSLChildDoc>());
        return startChild(child, targetOf(href, baseRequest()));
    });
}

TsiXSLChildDoc& TsiXSLChildDoc::appendChild()
{
    return *m_children.emplace_back(std::make_unique<TsiXSLChildDoc>());
}

// Needs a source in each document of the tree, so it may be called only once all of them have been
// scanned.
xslt::StylesheetTree TsiXSLChildDoc::tree() const
{
    xslt::StylesheetTree tree{*m_source};
    for (const auto& child : m_children)
        tree.imports.push_back(child->tree());
    return tree;
}

// A stylesheet with two entities and one plain child counts 1 + 2 + 1 = 4.
int TsiXSLChildDoc::countDocuments() const
{
    int count = 1 + static_cast<int>(text().entities.size());
    for (const auto& child : m_children)
        count += child->countDocuments();
    return count;
}
