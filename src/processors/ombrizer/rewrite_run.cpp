#include "processors/ombrizer/rewrite_run.h"

#include "req_manager/request_manager.h"
#include "server_core/metadata.h"

#include <utility>

namespace {

constexpr std::size_t kMaxVariableBytes = 8 * 1024 * 1024;

} // namespace

RewriteRun::RewriteRun(RequestManager& request)
    : m_request(request)
    , m_searchBudget(getMetadata(Metadata::MaxRegexLoops))
    , m_maxOutputSize(getMetadata(Metadata::MaxOutputSize))
{
}

TsiDebug& RewriteRun::messages() const
{
    return m_request.debug();
}

bool RewriteRun::admitsSize(std::size_t size)
{
    return require(std::cmp_less(size, m_maxOutputSize), "its result exceeds max-output-size");
}

bool RewriteRun::admitsVariable(std::size_t size)
{
    m_variableBytes += size;
    return require(m_variableBytes <= kMaxVariableBytes, "the variables in its rules are too large");
}

bool RewriteRun::hasTimeLeft()
{
    return require(!m_request.cpuUsageExceeded(), "it takes too long");
}

bool RewriteRun::require(bool withinBound, const char* reason)
{
    if (!withinBound && !isAbandoned())
        m_abandonedFor = reason;
    return !isAbandoned();
}
