/*
 * Obtains the compiled stylesheet for a page, from the host's cache or by compiling the tree of
 * fetched stylesheets. A cache hit sets the compiled stylesheet at once; otherwise the children
 * are started, and the build waits until all have arrived. Both ways meet in `includesDone`, which
 * checks the use of `document()` and turns a refusal into the owner's status. Further stylesheets
 * of the page join the tree as its lowest imports and keep the result out of the cache.
 */
#include "xslt/documents/tsi_xsl_root_doc.h"

#include "common/util/int32.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "xslt/documents/cpu_stopwatch.h"
#include "xslt/documents/tsi_xml_root_doc.h"
#include "xslt/messages.h"
#include "xslt/tsi_xslt_processor.h"

namespace {

/// What a compiled stylesheet accounts for, against xsl-pin-limit, for each document that went into it.
constexpr int32_t kSizePerDocument = 32;

/// The host knows a document by its path, but imports are found from the whole URL.
struct CachedStylesheet final : VCX::CorvoCacheObject {
    // The base is initialized before the members, so the size is read while `compiled` still holds
    // its pointer; the move comes after.
    CachedStylesheet(std::shared_ptr<const CompiledStylesheet> compiled, std::string builtFrom)
        : CorvoCacheObject(saturateToInt32(static_cast<int64_t>(compiled->heldBytes())))
        , stylesheet(std::move(compiled))
        , url(std::move(builtFrom))
    {
    }

    std::shared_ptr<const CompiledStylesheet> stylesheet;
    std::string url;
};

} // namespace

// The cache knows a stylesheet by its own URL and text, and so nothing of the further ones.
bool TsiXSLRootDoc::takeFromCache()
{
    const std::string url = getRequestUrl();
    // Two URLs that differ only in their query can share a path, so the whole URL has to match
    // before an entry is used.
    const auto fits = [&](const CachedStylesheet& cached) { return cached.url == url; };
    const auto* cached = m_furtherStylesheets.empty() ? owner().findCachedObject<CachedStylesheet>(fits) : nullptr;
    if (cached)
        m_compiled = cached->stylesheet;
    const char* outcome = cached ? "HIT" : owner().cacheTakesOffers() ? "MISS" : "caching disabled";
    DEBUG_DETAIL(TSIXSLTPROCESSOR, "TSIXSLTProcessor::lookupContent: %s for %s\n", outcome, url.c_str());
    return cached != nullptr;
}

void TsiXSLRootDoc::fetchStylesheets()
{
    TsiXSLChildDoc::fetchStylesheets();
    for (const std::string& href : m_furtherStylesheets) {
        // The calls that start stylesheets have their results ignored here, so the owner's status
        // is what shows that one has failed. Nothing more is started then.
        if (owner().status() != HttpStatus::Ok)
            return;
        TsiXSLChildDoc& further = appendChild();
        if (href.starts_with('#')) {
            // An embedded stylesheet does not pass through `createChild`, so it is told here which
            // documents stand above it.
            passParentList(further);
            m_page.extractStylesheet(further, href, owner());
        } else {
            startChild(further, targetOf(href, baseRequest()));
        }
    }
}

void TsiXSLRootDoc::includesDone()
{
    // A cached stylesheet is checked as well, because the metadata that may forbid `document()`
    // belongs to the present request.
    const bool usable = m_compiled ? mayUse(*m_compiled) : build();
    if (!usable)
        owner().setStatus(HttpStatus::InternalServerError);
}

// The compiled stylesheet is published only after every step has succeeded, so a failed build
// leaves `m_compiled` null and `getStylesheet` must not be called.
bool TsiXSLRootDoc::build()
{
    TsiDebug& messages = owner().debug();
    const auto stylesheet = std::make_shared<CompiledStylesheet>();
    const CpuStopwatch stopwatch;

    BufferStack diagnostics;
    const std::optional<xslt::Failure> syntaxError = stylesheet->compile(tree(), owner().getCpuTimeLeft(), diagnostics);
    if (syntaxError)
        diagnostics.append(syntaxError->describe());
    // Diagnostics are passed on even when the compilation succeeds.
    messages.addMsg(TsiDebug::Section::SyntaxErrors, TsiDebug::Severity::Info, diagnostics);
    if (syntaxError) {
        DEBUG_TRACE(TSIXSLTPROCESSOR, "TsiXSLChildDoc::parseXML failed, m_parseTime=%lf\n", stopwatch.elapsed());
        return false;
    }
    // Checked before the post-construction, so that a forbidden stylesheet costs no more time.
    if (!mayUse(*stylesheet))
        return false;

    const std::optional<xslt::Failure> failure = stylesheet->postConstruction(owner().getCpuTimeLeft());
    if (failure)
        xslt::messages::kPostConstructionFailed.addTo(messages, failure->message.c_str());
    // The stopwatch has run since before the compilation, so this time includes it, and it is
    // reported on failure too.
    xslt::messages::kPostConstructionTime.addTo(messages, stopwatch.elapsed());
    if (failure)
        return false;

    m_compiled = stylesheet;
    cacheCompiledStylesheet();
    return true;
}

bool TsiXSLRootDoc::mayUse(const CompiledStylesheet& stylesheet)
{
    if (!stylesheet.needsDocumentFunction())
        return true;
    // The feature is recorded even if the metadata then refuses the stylesheet.
    owner().features().set(Feature::FunctionCall);
    if (getMetadata(Metadata::DisableXsltDocumentFn) != 1)
        return true;
    xslt::messages::kDocumentFunctionDisabled.addTo(owner().debug());
    return false;
}

void TsiXSLRootDoc::cacheCompiledStylesheet()
{
    // The cache key covers one URL and text, so a stylesheet built with further ones would be
    // wrong for another page.
    if (!owner().cacheTakesOffers() || owner().isDebugging() || !m_furtherStylesheets.empty())
        return;
    // Five documents count as 5 * 32 = 160. A limit of 160 still admits them, one of 159 does not.
    const int32_t size = countDocuments() * kSizePerDocument;
    const int32_t limit = getMetadata(Metadata::XslPinLimit);
    DEBUG_DETAIL(TSIXSLTPROCESSOR, "TSIXSLTProcessor::cacheCompiledStylesheet(%p) for %s, size=%d\n", m_compiled.get(),
                 getRequestUrl().c_str(), size);
    if (size <= limit) {
        owner().offerToCache(std::make_unique<CachedStylesheet>(m_compiled, getRequestUrl()));
    } else {
        DEBUG_DETAIL(TSIXSLTPROCESSOR, "TSIXSLTProcessor::cacheCompiledStylesheet(%p) size(%d) > xsl_pin_limit(%d)\n",
                     m_compiled.get(), size, limit);
    }
}
