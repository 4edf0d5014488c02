// The debugging blocks of a transformation. Each request replaces its document by a block, and appends those of its
// children as they end; so the page's output collects them all.

#include "req_manager/diagnostics/request_messages.h"
#include "req_manager/fetch/fetch_processor.h"
#include "req_manager/http/http_headers.h"
#include "xslt/messages.h"
#include "xslt/tsi_xslt_processor.h"

namespace {

// Logs the request's output as numbered source, then gives the request a fresh buffer that holds
// just the block. The source has to be read before `setOutput` replaces it.
void replaceOutputByBlock(RequestManager& request, std::string_view url)
{
    const int32_t sizeLimit = request.getDebugFileSizeLimit();
    if (request.output() && request.getTotalFileSize() < sizeLimit)
        request.debug().addAndFormatSource(*request.output(), /* numbered */ true);
    else
        request_messages::sourceTooLarge(request.debug(), sizeLimit);
    request.setOutput(BufferStack::NewBufferStack());
    request.debug().addDebugInfo(*request.output(), url);
}

} // namespace

void TSIXSLTProcessor::initTsiDebug(TsiDebug& messages) const
{
    // The settings come from the headers of the root request, so children are debugged as their
    // page is.
    messages.setDebugSettings(getRootParentHttpReqHeaders().getValue(HeaderId::Debug));
}

void TSIXSLTProcessor::writeEnvVarsDebug()
{
    // Limited to the root, so that the variables are not repeated in the block of each child.
    if (isRoot() && isDebugging())
        debug().addToSection(TsiDebug::Section::EnvironmentVariables, TsiDebug::Severity::Info,
                             getEnvVars(/* withDefaults */ true));
}

void TSIXSLTProcessor::writeParseDiagInfo(std::string_view url)
{
    if (!isDebugging())
        return;
    // Only the first call turns the document into a block; a second replacement would take that
    // block for the source. Later calls add just the syntax and evaluation sections, and only
    // after a failure.
    if (!std::exchange(m_diagnosticsWritten, true))
        replaceOutputByBlock(*this, url);
    else if (status() != HttpStatus::Ok)
        appendDebugBlock({.syntax = true, .eval = true});
    showDebuggedPage();
}

void TSIXSLTProcessor::writeParseDiagInfo()
{
    if (isDebugging())
        writeParseDiagInfo(isRoot() ? "" : getIncUrl());
}

void TSIXSLTProcessor::appendDebugBlock(TsiDebug::Shown sections)
{
    if (isDebugging())
        debug().appendDebugInfo(*output(), {}, sections);
}

void TSIXSLTProcessor::writeDebugInfo(RequestManager& failedFetch) const
{
    // A fetch that got no response has not yet looked at the settings.
    if (!failedFetch.debug().isDebugging())
        initTsiDebug(failedFetch.debug());
    // Added before the block is written, so that the block can include it.
    xslt::messages::kFetchFailed.addTo(failedFetch.debug());
    replaceOutputByBlock(failedFetch, failedFetch.getIncUrl());
}

void TSIXSLTProcessor::takeDebugOutput(RequestManager& child)
{
    if (!isDebugging())
        return;
    // Comes before the test below, because it gives the child an output and may turn its debugging
    // on.
    if (isStillFetch(child))
        writeDebugInfo(child);
    if (child.output() && child.debug().isDebugging())
        output()->appendAndRemove(*child.output());
}

void TSIXSLTProcessor::embeddedNotFound(std::string_view href)
{
    // The status is set whether or not debugging is on.
    setStatus(HttpStatus::InternalServerError);
    if (!isDebugging())
        return;
    // A separate set of messages, so that the block written at this point of the output holds this
    // one message and not those of the request.
    TsiDebug messages(nullptr);
    messages.turnDebuggingOn();
    xslt::messages::kEmbeddedNotFound.addTo(messages);
    messages.appendDebugInfo(*output(), href, {.syntax = true});
}
