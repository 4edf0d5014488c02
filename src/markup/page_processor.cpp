/*
 * Drives a page through its steps, from arrival to the report to its parent. `queueStep` records
 * the next step and `mainProcessingSwitch` runs it; the engine's overrides do the parsing and
 * evaluation and queue what follows. `m_evaluated`, `m_iError` and `m_errorOutput` carry the
 * outcome to `serialize`, which picks the output. For the root page, `settleRootOutput` then
 * decides what the client gets.
 */
#include "markup/page_processor.h"

#include "markup/messages.h"
#include "req_manager/diagnostics/request_messages.h"
#include "req_manager/http/http_headers.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "utils/text/format.h"

namespace markup {
namespace {

using Section = TsiDebug::Section;
using Severity = TsiDebug::Severity;

} // namespace

void PageProcessor::readFromCorvoAsync(const char* engineName)
{
    if (hasReadError()) {
        DEBUG_VERBOSE(TSIPROCESSOR, "%s.readFromCorvoAsync(%s) failed on response read: incomplete response\n",
                      engineName, name().c_str());
        m_iError = true;
        queueStep(Step::Serialize);
    } else if (!output() || output()->empty()) {
        // An empty page skips `Serialize`, so it gets neither a verdict message nor a debugging
        // block.
        queueStep(Step::NotifyParent);
    } else {
        queueStep(icap() && icap()->cachedObject ? Step::UseCachedTree : Step::Parse);
    }
}

void PageProcessor::setErrorOutput(std::string_view text)
{
    // Only kept aside here: `serialize` puts it in place of the evaluation's output, provided that
    // evaluation has begun.
    m_errorOutput = BufferStack::NewBufferStack(std::string(text));
    passStatusThrough();
}

void PageProcessor::queueStep(Step step)
{
    m_awake = true;
    // There is room for one step only; queueing a second before the first has run would overwrite
    // it.
    m_step = step;
    continueWith<&PageProcessor::mainProcessingSwitch>();
}

void PageProcessor::mainProcessingSwitch()
{
    DEBUG_DETAIL(TSIPROCESSOR, "PageProcessor(%s) step %d\n", name().c_str(), static_cast<int>(m_step));
    switch (m_step) {
    // A cached tree that cannot be used costs no extra step: the page is parsed at once.
    case Step::UseCachedTree: return useCachedTree() ? queueStep(Step::Evaluate) : parsePage();
    case Step::Parse: return parsePage();
    // Set before the engine runs, because `serialize` asks for the engine's output only when this
    // is true.
    case Step::Evaluate: m_evaluated = true; return fireIncludes(/* again */ false);
    case Step::EvaluateAgain: return fireIncludes(/* again */ true);
    case Step::ScanFailedIncludes: return scanCompletedChildList();
    case Step::Serialize: return serialize();
    case Step::NotifyParent: return notifyParent();
    }
}

void PageProcessor::parsePage()
{
    if (!parseTSI(*output())) {
        m_iError = true;
        setStatus(HttpStatus::InternalServerError);
        features().set(Feature::ParseError);
        // Skips evaluation, so `takePageOutput` is not called for a page without a tree.
        return queueStep(Step::Serialize);
    }
    if (offersTree())
        cacheParseTree();
    queueStep(Step::Evaluate);
}

bool PageProcessor::offersTree() const
{
    return cacheTakesOffers() && !isMetadataOn(Metadata::EnableDebuggingTag);
}

// The first redirect or challenge decides the page's status: after a 302 from one include, a 401
// from the next leaves the 302 in place. Under legacy handling a redirect is a plain failure,
// while a 401 still hands over status and headers but also counts as failed.
bool PageProcessor::judgeChild(RequestManager& child, int line, std::string_view url)
{
    const int answer = child.status();
    if (answer == HttpStatus::Ok)
        return true;

    const bool legacy = isMetadataOn(Metadata::LegacyExceptionHandling);
    if (answer == HttpStatus::Unauthorized || (HttpStatus::isRedirect(answer) && !legacy)) {
        // Read before `setStatus` changes the answer; `handOverLocation` needs the earlier one.
        const bool takesStatus = status() == HttpStatus::Ok;
        if (takesStatus)
            setStatus(answer);
        // Must come before the headers move to the root, or a Location meant to be dropped could
        // go with them.
        handOverLocation(child, takesStatus);
        moveHdrsToRoot(child.responseHeaders());
        if (!legacy)
            return true;
    }
    debug().addMsg(Section::Eval, Severity::Warning, Message::kFailedFetching, line, FORMAT_VIEW(url));
    return false;
}

/// A Location goes up with the status that it belongs to, from parent to parent, so that the page sends the one of
/// the redirect that gave the page its status. One that comes with no status of ours is dropped.
void PageProcessor::handOverLocation(RequestManager& child, bool takesStatus)
{
    HttpHeaders* answer = child.responseHeaders();
    if (!answer)
        return;
    // A page without headers of its own cannot take the Location, so it is dropped then too.
    if (HttpHeaders* own = responseHeaders(); own && takesStatus)
        own->takeLocation(*answer);
    else
        answer->clearHeader(HeaderId::Location);
}

void PageProcessor::serialize()
{
    if (memoryUsageExceeded())
        return endWithoutOutput();
    // Must come before the output is replaced, since `output()` still holds the page's source
    // here.
    if (debug().isDebugging())
        addSourceAndVariables();

    if (m_evaluated)
        setOutput(m_errorOutput ? std::move(m_errorOutput) : takePageOutput());
    else if (m_iError && debug().isDebugging())
        setOutput(nullptr);
    // The check below dereferences the output, so a null one becomes an empty buffer.
    if (!output())
        setOutput(BufferStack::NewBufferStack());

    postSerializeOutputCheck();
    queueStep(Step::NotifyParent);
}

/// Not even a debugging block, which would copy the page's variables and messages once more.
void PageProcessor::endWithoutOutput()
{
    DEBUG_WARNING(TSIPROCESSOR, "%s: Document takes too much memory.\n", getIncUrl().c_str());
    setStatus(HttpStatus::InternalServerError);
    setOutput(BufferStack::NewBufferStack());
    queueStep(Step::NotifyParent);
}

void PageProcessor::addSourceAndVariables()
{
    const bool numbered = output() && getTotalFileSize() < getDebugFileSizeLimit();
    if (output())
        debug().addAndFormatSource(*output(), numbered);
    if (!numbered)
        request_messages::sourceTooLarge(debug(), getDebugFileSizeLimit());

    // The variables are listed in two passes, without and with defaults, and the engine's own go
    // between them.
    std::string listing = getEnvVars(/* withDefaults */ false);
    listPageVariables(listing);
    listing += getEnvVars(/* withDefaults */ true);
    debug().addToSection(Section::EnvironmentVariables, Severity::Info, listing);
}

void PageProcessor::postSerializeOutputCheck()
{
    if (m_iError)
        debug().addMsg(Section::Eval, Severity::Error, Message::kDidNotRunSuccessfully);
    else
        debug().addMsg(Section::Eval, Severity::Info, Message::kRanSuccessfully);

    // Comes after the verdict above, so that the block can include it, and before the root's
    // output is settled, which may discard everything.
    if (debug().isDebugging())
        debug().addDebugInfo(*output(), getIncUrl());
    if (isRoot())
        settleRootOutput();
}

// With debugging on, a failed page is no longer treated as failed, so that its block is kept; a
// redirect instead goes out with its status unless the metadata overrides that. Without debugging,
// a failed page loses its output unless its status passes through, as after `setErrorOutput`, and
// becomes a 500 only if the record asks for it.
void PageProcessor::settleRootOutput()
{
    if (debug().isDebugging()) {
        if (HttpStatus::isRedirect(status()) && !isMetadataOn(Metadata::EsidOverridesRedirect))
            return passStatusThrough();
        m_iError = false;
        return keepDebugOutput();
    }
    if (m_iError && !passesStatusThrough()) {
        setOutput(nullptr);
        if (icap() && icap()->has(icapInfo::FailuresAre500))
            setStatus(HttpStatus::InternalServerError);
    }
}

} // namespace markup
