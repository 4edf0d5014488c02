#include "esi/evaluator/esi_processor.h"

#include "server_core/metadata.h"
#include "utils/debug_log.h"
#include "utils/system/native_stack.h"
#include "utils/text/format.h"

namespace VCX::ESI {

ESIProcessor::ESIProcessor(markup::PageProcessor& request, const RootParseNode& root, ESIFeatures& features)
    : m_rm(request)
    , m_root(root)
    , m_features(features)
    , m_maxFuncDepth(getMetadata(Metadata::EsiMaxUserfunctionDepth))
    , m_maxIterCount(getMetadata(Metadata::MaxEsiIterationCount))
    , m_maxIterSize(getMetadata(Metadata::MaxEsiIterationSize))
    , m_noIteration(isMetadataOn(Metadata::DisableEsiIteration))
    , m_noFunctionErrors(isMetadataOn(Metadata::DisableFunctionErrors))
    , m_legacyLogicalOperators(isMetadataOn(Metadata::EsiLegacyLogicalOperators))
{
}

std::unique_ptr<ContextStack> ESIProcessor::createContextStack()
{
    return std::make_unique<ContextStack>(&m_root, m_rootScope, m_output);
}

void ESIProcessor::setError(std::string_view text)
{
    DEBUG_DETAIL(TSIPROCESSOR, "ESIProcessor(%s) failed: %.*s\n", m_rm.name().c_str(), FORMAT_VIEW(text));
    m_errors.emplace_back(text);
    m_rm.setPageFailed();
}

std::string_view ESIProcessor::getErrorDescription(std::size_t index) const
{
    return index < m_errors.size() ? m_errors[index] : std::string_view();
}

void ESIProcessor::setDebugging(bool on)
{
    if (on && getDebug().allowsDebuggingTag())
        getDebug().turnDebuggingOn();
}

std::unique_ptr<BufferStack> ESIProcessor::detatchOutputStream()
{
    return m_rootFinished ? std::make_unique<BufferStack>(m_output.finalize()) : nullptr;
}

void ESIProcessor::outputNamespaceVariables(std::string& listing) const
{
    if (m_rootFinished)
        m_rootScope.outputNamespaceToStream(listing);
}

void ESIProcessor::abandon(std::string_view text)
{
    if (!std::exchange(m_abandoned, true))
        setError(text);
}

bool ESIProcessor::hasTimeLeft()
{
    if (m_rm.cpuUsageExceeded())
        abandon("Time limit exceeded");
    return !m_abandoned;
}

bool ESIProcessor::mayEvaluate()
{
    if (stackIsLow())
        abandon("Expressions and calls nest too deeply");
    if (m_rm.memoryUsageExceeded())
        abandon("The page holds too much memory");
    // Pattern tests and operations on huge values take their time even in a page without loops and calls.
    return m_rm.threadState().cpuUsageExceededInLongStep() ? hasTimeLeft() : !m_abandoned;
}

const RootParseNode& ESIProcessor::addEvalParseTree(std::unique_ptr<const RootParseNode> root)
{
    return *m_evalTrees.emplace_back(std::move(root));
}

OutputStream& ESIProcessor::openPlace(Context& frame)
{
    frame.m_includesBefore = m_includes.size();
    return frame.m_stream->insertChildStream();
}

ESIProcessor::Flow ESIProcessor::closePlace(Context& frame)
{
    if (m_includes.size() == frame.m_includesBefore)
        frame.m_stream->mergeLastChild();
    return Flow::Done;
}

void ESIProcessor::retireStream(std::unique_ptr<OutputStream> stream, std::size_t includesBefore)
{
    if (m_includes.size() > includesBefore)
        m_cutStreams.push_back(std::move(stream));
}

} // namespace VCX::ESI
