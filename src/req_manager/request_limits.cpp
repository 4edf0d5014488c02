// What a page may use, and the load that it reports.

#include "common/util/int32.h"
#include "req_manager/diagnostics/request_messages.h"
#include "req_manager/limits/load_units.h"
#include "req_manager/request_manager.h"
#include "server_core/host_calls.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"

namespace {

// For a limit that metadata sets to 0 or less.
constexpr int32_t kFallbackIncludeLimit = 50;
constexpr int32_t kFallbackRecursionLimit = 15;
constexpr int32_t kFallbackTotalFileSize = 1000000;
constexpr int32_t kFallbackDebugFileSize = 100000;

} // namespace

// The test is for above 0, so metadata can't forbid a resource outright: an include limit of 0 or
// -1 becomes 50, while 1 stays 1.
int32_t RequestManager::setRSLimits(Metadata component, int32_t fallback)
{
    const int32_t limit = getMetadata(component);
    return limit > 0 ? limit : fallback;
}

int32_t RequestManager::getIncludeLimit() const
{
    return setRSLimits(Metadata::EsiIncludeLimit, kFallbackIncludeLimit);
}

int32_t RequestManager::getTotalFileSizeLimit() const
{
    return setRSLimits(Metadata::EsiTotalFileSizeLimit, kFallbackTotalFileSize);
}

int32_t RequestManager::getRecursionLimit() const
{
    return setRSLimits(Metadata::EsiRecursionLimit, kFallbackRecursionLimit);
}

int32_t RequestManager::getDebugFileSizeLimit() const
{
    return setRSLimits(Metadata::EsiTotalDebugFileSizeLimit, kFallbackDebugFileSize);
}

// The overheads and the multiplier come straight from metadata with no fallback, so a 0 simply
// drops that charge from `calculateFlits`.
int32_t RequestManager::getPerRequestOverhead() const
{
    return getMetadata(Metadata::PerRequestOverhead);
}

int32_t RequestManager::getPerByteOverhead() const
{
    return getMetadata(Metadata::PerByteOverhead);
}

int32_t RequestManager::getFlitloadMultiplier() const
{
    return getMetadata(Metadata::FlitloadPercent);
}

// Writes to the root, whichever request ran into the bound, because `getRCBounds` reads it there
// from anywhere in the tree. The caller's own status is untouched unless it is the root. A later
// bound replaces an earlier one.
void RequestManager::setRCBounds(ResourceBound bound)
{
    RequestManager& root = getRootParent();
    root.setStatus(HttpStatus::InternalServerError);
    root.m_usage.bound = bound;
    root.m_features.set(Feature::ResourceBoundHit);
}

// Walks from this request up to the root, so each ancestor counts its whole subtree and the root's
// count is the page's total. The sum is made in 64 bits, so a full counter stays at its maximum
// instead of overflowing.
void RequestManager::incNumIncludes()
{
    for (RequestManager* request = this; request; request = request->parent())
        request->m_usage.includes = saturateToInt32(int64_t{request->m_usage.includes} + 1);
}

// The bound already recorded is tested first, so a page that has failed gets no second message.
// Includes are compared for the whole page, but depth for this request alone. Both limits are
// inclusive: with an include limit of 50, a count of 50 passes and 51 is refused; with a recursion
// limit of 15, depth 16 is refused.
bool RequestManager::checkRCBounds()
{
    DEBUG_DETAIL(REQMANAGER,
                 "RequestManager.checkRCBounds(%s) pState = %p m_nIncludeLimit = %d m_nRecursionLevel = %d\n",
                 name().c_str(), m_place.state, getNumIncludes(), getRecursionLevel());
    if (getRCBounds() != ResourceBound::None) {
        DEBUG_TRACE(REQMANAGER, "RequestManager.checkRCBounds(%s) pState = %p RESOURCE BOUND LIMIT returning NULL\n",
                    name().c_str(), m_place.state);
    } else if (getRootParent().getNumIncludes() > getIncludeLimit()) {
        request_messages::tooManyIncludes(m_debug, getIncludeLimit());
        setRCBounds(ResourceBound::IncludeLimit);
    } else if (getRecursionLevel() > getRecursionLimit()) {
        request_messages::nestedTooDeeply(m_debug, getRecursionLimit());
        setRCBounds(ResourceBound::RecursionLimit);
    } else {
        return true;
    }
    // Reached for an old bound as well as a new one. `setRCBounds` marks only the root, so the
    // refused request is marked here.
    m_features.set(Feature::ResourceBoundHit);
    return false;
}

// Returns the exact sum, not the saturated one that is stored. With the stored size at 2147483647
// and a limit of the same value, 1000 more bytes return 2147484647, which is over the limit; the
// stored value would still seem to fit.
int64_t RequestManager::incTotalFileSize(int32_t bytes)
{
    RequestManager& root = getRootParent();
    const int64_t total = int64_t{root.m_usage.totalFileSize} + bytes;
    root.m_usage.totalFileSize = saturateToInt32(total);
    DEBUG_VERBOSE(REQMANAGER, "RequestManager::incTotalFileSize(%s) pState = %p m_nTotalFileSize = %d\n",
                  root.name().c_str(), root.m_place.state, getTotalFileSize());
    return total;
}

// The bytes are added before the test and stay counted when it fails, so a refused document still
// adds to the load in `calculateFlits`. A total equal to the limit passes: at 1000000, 900000 plus
// 100000 is accepted and one byte more fails the page.
bool RequestManager::checkFileSizeLimit(int32_t bytes)
{
    if (incTotalFileSize(bytes) <= getTotalFileSizeLimit())
        return true;

    DEBUG_DETAIL(REQMANAGER,
                 "RequestManager::checkFileSizeLimit(%s) RESOURCE_BOUND_MEM_USAGE pState = %p m_nTotalFileSize = %d \n",
                 name().c_str(), m_place.state, getTotalFileSize());
    request_messages::totalSizeExceeded(m_debug, getTotalFileSizeLimit());
    setRCBounds(ResourceBound::MemoryUsage);
    return false;
}

void RequestManager::checkOutputSize()
{
    // An output of exactly the maximum length already fails. A debugged request is exempt.
    if (!m_debug.isDebugging() && m_output && m_output->length() >= getMetadata(Metadata::MaxOutputSize)) {
        DEBUG_WARNING(REQMANAGER, "%s: Document exceeds max-output-size. size = %d\n", getIncUrl().c_str(),
                      m_output->length());
        setStatus(HttpStatus::InternalServerError);
    }
    // Tests the status rather than the size, so a request that came here with a 500 from an
    // earlier step is marked as failed too.
    if (status() == HttpStatus::InternalServerError)
        m_features.set(Feature::Failed);
}

// The load is the CPU part plus, unless `cpuOnly`, a fixed charge per request and a charge for
// each byte fetched for the whole page. The product needs 64 bits: 3000 per byte times 1000000
// bytes is 3000000000, too much for an int32_t, and only the final sum is saturated.
int32_t RequestManager::calculateFlits(bool cpuOnly) const
{
    int64_t flits = cpuFlits(threadState().getCpuSinceFlitReport(), getFlitloadMultiplier(), getTarvoCapacity());
    if (!cpuOnly)
        flits += getPerRequestOverhead() + int64_t{getPerByteOverhead()} * getTotalFileSize();
    return saturateToInt32(flits);
}

void RequestManager::preReportFlits(int32_t flits)
{
    DEBUG_VERBOSE(REQMANAGER, "Prereporting %d flits CpCode=%d\n", flits, cpcode());
    notifyCorvoStruct item =
        createCorvoWork(nullptr, m_place.state, threadState().m_connection, tsi_work_type::PreReportedFlits, 0);
    item.flits = flits;
    appendCorvoWQ(std::move(item));
}
