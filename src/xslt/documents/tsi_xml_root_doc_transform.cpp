// How the page is transformed.

#include "pyemul/values.h"
#include "req_manager/http/http_headers.h"
#include "utils/debug_log.h"
#include "utils/text/ascii.h"
#include "xslt/documents/cpu_stopwatch.h"
#include "xslt/documents/tsi_xml_root_doc.h"
#include "xslt/messages.h"
#include "xslt/tsi_xslt_processor.h"

namespace {

/// Nothing for a text that holds both kinds of quotes: XPath has no escapes.
std::optional<std::string> asXPathLiteral(const std::string& text)
{
    // The single quote is tried first. The text it's contains one, so it becomes "it's" in double
    // quotes, while plain abc becomes 'abc'. A text with both kinds falls through to the end.
    for (const char quote : {'\'', '"'}) {
        if (text.find(quote) == std::string::npos)
            return quote + text + quote;
    }
    return std::nullopt;
}

} // namespace

// Must come before `transform`, which only adds the CPU time to these settings. Parameters are
// appended, so a second call would pass each of them twice.
void TsiXMLRootDoc::prepareTransform()
{
    m_settings.depthLimit = owner().getStackDepthLimit();
    m_settings.outputLimit = static_cast<std::size_t>(owner().getOutputLimit());
    m_settings.traced = owner().isDebugging();
    addInputParams();
}

void TsiXMLRootDoc::addInputParams()
{
    const Ref<DDict>& params = owner().include().params;
    if (!params)
        return;
    for (const DictEntry& param : *params) {
        const Ref<DString> valueText = DObject::staticStr(param.value.get());
        // A bad entry is skipped alone; the remaining parameters still reach the stylesheet.
        if (!param.key->asDString() || !valueText) {
            DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXSLChildDoc::addInputParams got invalid input params\n");
            continue;
        }
        const std::string name(textOf(param.key.get()));
        // The value ends at its first NUL: the bytes a, b, NUL, c are passed on as ab.
        const std::string value(ascii::upToNul(valueText->view()));
        xslt::messages::kParameterSet.addTo(owner().debug(), name.c_str(), value.c_str());
        DEBUG_VERBOSE(TSIXSLTPROCESSOR,
                      "TsiXSLChildDoc::addInputParams setting XSL input param key = %s   value = %s\n", name.c_str(),
                      value.c_str());
        if (std::optional<std::string> literal = asXPathLiteral(value))
            m_settings.parameters.push_back({name, std::move(*literal)});
        else
            DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXSLChildDoc::addInputParams invalid param %s with value %s\n",
                          name.c_str(), value.c_str());
    }
}

// Leaves the result and the time in members and reports neither, since this may run off the tree's
// worker; `finishTransform` reports both there. The CPU time is asked for only now, so that the
// limit reflects what is left when the work begins.
void TsiXMLRootDoc::transform()
{
    const CpuStopwatch stopwatch;
    m_settings.cpuTime = owner().getCpuTimeLeft();
    m_result = xslt::transform(m_stylesheet.getStylesheet(), *m_source, *this, m_settings);
    m_transformTime = stopwatch.elapsed();
}

// Waits for the fetch, so it refuses to run on any worker but a synchronous one;
// `needsSyncTransform` tells beforehand whether that is needed.
std::optional<BufferStack> TsiXMLRootDoc::fetchXMLDocSync(const std::string& url)
{
    if (!owner().threadState().isOnSyncFactory()) {
        DEBUG_NOTICE(TSIXSLTPROCESSOR, "TsiXDocument::fetchXMLDocSync - not in synchronous queue\n");
        return std::nullopt;
    }
    DEBUG_VERBOSE(TSIXSLTPROCESSOR, "TsiXDocument::fetchXMLDocSync - fetch %s synchronously\n", url.c_str());
    // The child request writes into this local, so it must have ended before `startChildSynch`
    // returns. When the target is refused or the fetch fails, no body was stored and the caller
    // gets nothing.
    TsiXMLDoc document;
    owner().startChildSynch([&] { return createChild(document, targetOf(url, owner())); });
    return document.takeBody();
}

std::string TsiXMLRootDoc::readVariable(std::string_view name, std::optional<std::string_view> key)
{
    std::string text;
    // The task refers to locals of this frame, so the call must not return before the task has
    // run; `text` is read right after it.
    owner().runOnTreeWorker([&] { text = owner().getEnvVar(name, key); });
    return text;
}

void TsiXMLRootDoc::debugMessage(const char* text, bool important)
{
    TSIXSLTProcessor::debugTsis(text, important);
}

// The trace, the failure and the times are added before the debug block is appended, and that
// happens for a failed transformation too. The owner's output is touched only on success.
bool TsiXMLRootDoc::finishTransform()
{
    TsiDebug& messages = owner().debug();
    messages.addMsg(TsiDebug::Section::Eval, TsiDebug::Severity::Info, m_result.trace);
    if (m_result.failure)
        reportFailure(*m_result.failure);
    xslt::messages::kTransformTime.addTo(messages, m_transformTime);
    xslt::messages::kTotalTime.addTo(messages,
                                     static_cast<double>(owner().threadState().getTotalTime(/* running */ true)));
    owner().appendDebugBlock({.eval = true});
    if (m_result.failure)
        return false;

    // When debugging, the result goes behind what the output already holds; otherwise it replaces
    // that.
    if (!owner().isDebugging())
        owner().output()->clear();
    owner().output()->appendAndRemove(m_result.output);
    describeOutput();
    return true;
}

void TsiXMLRootDoc::reportFailure(const xslt::Failure& failure)
{
    owner().debug().addToSection(TsiDebug::Section::Eval, TsiDebug::Severity::Info, failure.describe());
    xslt::messages::kTransformFailed.addTo(owner().debug(), failure.message.c_str());
    // Matches by prefix the text that `Budget` uses for the CPU limit, "CPU bounds reached". Its
    // texts for stack and memory begin with "Processor's" and so do not set the feature. Rewording
    // the CPU text there would silently stop this.
    if (ascii::startsWithIgnoreCase(failure.message, "CPU bound"))
        owner().features().set(Feature::ResourceBoundHit);
}

// No encoding, or utf-8 in any case, leaves the owner's charset alone; ISO-8859-1, for instance,
// clears it.
void TsiXMLRootDoc::describeOutput()
{
    const CompiledStylesheet& stylesheet = m_stylesheet.getStylesheet();
    // Only UTF-8 can be converted back to the charset that the page came in.
    if (const std::string encoding = stylesheet.encoding();
        !encoding.empty() && !ascii::equalsIgnoreCase(encoding, "UTF-8"))
        owner().setCharset({});

    // Without a media type in the stylesheet, the Content-Type header stays as it was.
    const std::string mediaType = stylesheet.mediaType();
    if (mediaType.empty())
        return;
    if (owner().setHttpRespHeader(HeaderId::ContentType, mediaType))
        DEBUG_VERBOSE(TSIXSLTPROCESSOR, "Setting Content-Type: %s for request\n", mediaType.c_str());
    else
        DEBUG_TRACE(TSIXSLTPROCESSOR,
                    "TSIXMLRootDoc::Setting Content-Type                                      header failed\n");
}
