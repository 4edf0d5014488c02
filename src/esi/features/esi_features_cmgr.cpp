/*
 * Merges the feature bits of pages into one set for the process, behind a mutex, and prints it.
 */
#include "esi/features/esi_features_cmgr.h"

#include "common/util/immortal.h"
#include "utils/buffers/buffer_stack.h"

#include <sstream>

namespace VCX::ESI {

ESIFeaturesCmgr* ESIFeaturesCmgr::instance()
{
    static Immortal<ESIFeaturesCmgr> manager;
    return &*manager;
}

void ESIFeaturesCmgr::update(const ESIFeatures& features)
{
    const std::lock_guard lock(m_mutex);
    m_features.add(features);
}

void ESIFeaturesCmgr::printStats(BufferStack& out) const
{
    std::ostringstream report;
    {
        // The lock covers the dump into a local stream only, not the handover to `out`.
        const std::lock_guard lock(m_mutex);
        m_features.dump(report);
    }
    out.adopt(std::move(report).str());
}

} // namespace VCX::ESI
