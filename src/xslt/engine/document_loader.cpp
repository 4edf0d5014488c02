/*
 * Resolves a reference to a full URL, gets its bytes from the host and parses them into a source
 * tree owned by the liaison. The environment's table of source documents is the cache: `load`
 * looks there under the resolved URL before it fetches, and enters what it has loaded. The page
 * sits in the same table, so a reference that resolves to the page's URL yields the tree already
 * at hand.
 */
#include "xslt/engine/document_loader.h"

#include "xslt/engine/strings.h"
#include "xslt/engine/xml_parser.h"

#include <algorithm>

namespace xslt {

using xalanc::ProblemListenerBase;
using xalanc::XalanDocument;

DocumentLoader::DocumentLoader(EngineParts& parts, Budget& budget, TransformHost& host)
    : m_parts(parts)
    , m_budget(budget)
    , m_host(host)
{
}

void DocumentLoader::setPage(const std::string& url, XalanDocument& page)
{
    m_pageUrl = toUtf16(url);
    m_parts.environment.setSourceDocument(toXalan(m_pageUrl, m_budget), &page);
}

XalanDocument* DocumentLoader::load(const xalanc::XalanDOMString& reference, const xalanc::XalanDOMString& base)
{
    std::u16string slashed(viewOf(reference));
    std::ranges::replace(slashed, u'\\', u'/');
    const std::string url = resolveUrl(slashed, base.empty() ? m_pageUrl : viewOf(base), m_budget);
    const xalanc::XalanDOMString key = toXalan(url, m_budget);
    if (XalanDocument* known = m_parts.environment.getSourceDocument(key))
        return known;
    XalanDocument* document = fetchAndParse(url);
    // Failures are not entered, so a later reference to the same URL fetches and warns again.
    if (document)
        m_parts.environment.setSourceDocument(key, document);
    return document;
}

XalanDocument* DocumentLoader::fetchAndParse(const std::string& url)
{
    std::optional<BufferStack> bytes = fetch(url);
    if (!bytes)
        return nullptr;
    XmlText text{url, std::move(*bytes)};
    // Parsing starts afresh whenever an entity has been fetched, with all entities so far kept in
    // `text`. A document with two external entities thus takes three rounds: two stop at an entity
    // that is still absent, and the third reaches the end.
    for (;;) {
        xalanc::XalanSourceTreeDocument* document = m_parts.liaison.createXalanSourceTreeDocument();
        const ParseResult result = parseIntoTree(text, *document, m_budget);
        if (result.state == ParseResult::State::Failed) {
            m_parts.liaison.destroyDocument(document);
            report(ProblemListenerBase::eWarning, "Couldn't parse the document : " + url);
            return nullptr;
        }
        // Without its entity the document stays as far as it was parsed.
        if (result.state == ParseResult::State::Parsed || !(bytes = fetch(result.entityUrl)))
            return document;
        // The partial tree is given up only now that the entity is at hand, because without it
        // that tree is the result. The next round needs an empty document.
        m_parts.liaison.destroyDocument(document);
        text.entities[result.entityUrl] = std::move(*bytes);
    }
}

std::optional<BufferStack> DocumentLoader::fetch(const std::string& url)
{
    std::optional<BufferStack> bytes = m_host.fetchXMLDocSync(url);
    if (bytes)
        report(ProblemListenerBase::eMessage, "Document was successfully retrieved: " + url);
    else
        report(ProblemListenerBase::eWarning, "Couldn't retrieve the requested doc: " + url);
    return bytes;
}

void DocumentLoader::report(ProblemListenerBase::eClassification kind, const std::string& text)
{
    m_parts.engine.problem(ProblemListenerBase::eXSLTProcessor, kind, toXalan(text, m_budget), nullptr);
}

} // namespace xslt
