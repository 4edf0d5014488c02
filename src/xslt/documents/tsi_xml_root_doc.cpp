// How the page is parsed and finds its stylesheet.

#include "xslt/documents/tsi_xml_root_doc.h"

#include "req_manager/cookies/same_site.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"
#include "xslt/documents/stylesheet_instruction.h"
#include "xslt/messages.h"
#include "xslt/tsi_xslt_processor.h"

using State = xslt::ParseResult::State;

// Emplacing destroys any earlier source document first, so nothing may still point into its tree
// when the page is parsed again.
xslt::ParseResult TsiXMLRootDoc::parseText()
{
    return m_source.emplace().parse(text(), owner().getCpuTimeLeft());
}

// A suspended parse is reported like a finished one: its time is added whatever the state, so a
// page that stops for an entity reports one time per stretch.
void TsiXMLRootDoc::reportParse(State state, double milliseconds)
{
    if (state == State::Suspended)
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXMLRootDoc::%s suspended - Found an external entity \n",
                      isResumed() ? "continueParsing" : "Parsing");
    else if (state == State::Failed && isResumed())
        DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXMLRootDoc::continueParsing failed\n");
    else if (state == State::Failed)
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXMLRootDoc::ParseXML failed\n");
    xslt::messages::kXmlParseTime.addTo(owner().debug(), milliseconds);
}

// Exactly one source is used, the first that exists: the stylesheet set by the include, then the
// one in the metadata, then the page's own instructions. The later ones are not consulted, even
// when the chosen stylesheet fails.
void TsiXMLRootDoc::fetchStylesheets()
{
    if (const std::string& ofInclude = owner().include().stylesheet; !ofInclude.empty()) {
        xslt::messages::kStylesheetFromEsi.addTo(owner().debug());
        fetchStylesheetOfInclude(ofInclude);
    } else if (const auto ofMetadata = getMetadataText(Metadata::UseXsltStylesheet)) {
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXMLRootDoc::fireIncludes using metadata stylesheet - %.*s\n",
                      FORMAT_VIEW(*ofMetadata));
        xslt::messages::kStylesheetFromMetadata.addTo(owner().debug());
        startChild(m_stylesheet, targetOf(*ofMetadata, owner()));
    } else {
        followInstructions();
    }
}

// The href is resolved against the parent's URL, not the page's. The parent is dereferenced
// unchecked, so this may be called only for a request that has one.
void TsiXMLRootDoc::fetchStylesheetOfInclude(const std::string& href)
{
    RequestManager& container = *owner().parent();
    Include target = targetOf(href, container);
    const std::string& ownHost = owner().include().host;
    const bool strict = getMetadata(Metadata::StrictStylesheetDomainChecking) == 1;
    // An empty host means that the href gave no http or https URL. It is not reported as a foreign
    // host here, but left to `startChild`, which refuses invalid targets.
    if (strict && !target.host.empty() && cookiesCompareTLD(ownHost, target.host) != 0) {
        xslt::messages::kStylesheetFromOtherHost.addTo(container.debug(), ownHost.c_str(), target.host.c_str());
        return owner().setStatus(HttpStatus::InternalServerError);
    }
    startChild(m_stylesheet, std::move(target));
}

// Only the first href is started here; the rest are queued in the stylesheet, which fetches them
// as further imports. With a.xsl, #b and c.xsl, a.xsl starts while #b and c.xsl wait in that
// order.
void TsiXMLRootDoc::followInstructions()
{
    bool started = false;
    for (const std::string& instruction : m_source->stylesheetInstructions()) {
        for (std::string& href : xslt::stylesheetHrefs(instruction)) {
            // An empty href fails the page even when an earlier stylesheet has already been
            // started.
            if (href.empty())
                return owner().setStatus(HttpStatus::InternalServerError);
            if (started)
                m_stylesheet.addFurtherStylesheet(std::move(href));
            else if (!startStylesheet(href))
                return;
            started = true;
        }
    }
}

bool TsiXMLRootDoc::startStylesheet(const std::string& href)
{
    if (href.starts_with('#'))
        return extractStylesheet(m_stylesheet, href, owner());
    return startChild(m_stylesheet, targetOf(href, owner()));
}

// The page may not be the requester: a further stylesheet is requested by the root stylesheet's
// request. So a missing element fails the requester, while `embed` gets the page's own request,
// against which the stylesheet's hrefs are resolved. The href must begin with '#', which is cut
// off before the lookup.
bool TsiXMLRootDoc::extractStylesheet(TsiXSLChildDoc& document, std::string_view href,
                                      TSIXSLTProcessor& requester) const
{
    const xalanc::XalanNode* element = m_source->findElement(href.substr(1));
    if (!element) {
        DEBUG_VERBOSE(TSIXSLTPROCESSOR,
                      "TsiXMLRootDoc::extractStylesheet - Error - Unable to locate embedded stylesheet\n");
        requester.embeddedNotFound(href);
        return false;
    }
    // Embedding comes first, because it scans the element for the references that the started
    // child will need.
    document.embed(*element, m_source->url(), owner());
    requester.startEmbeddedChild(document, href);
    return true;
}
