#pragma once

#include "esi/features/esi_features.h"

#include <mutex>

class BufferStack;

namespace VCX::ESI {

/// The features that any page has used since the process started, for the cache manager's report. Thread-safe.
class ESIFeaturesCmgr {
public:
    static ESIFeaturesCmgr* instance();

    void update(const ESIFeatures& features);

    /// Appends the report to `out`.
    void printStats(BufferStack& out) const;

private:
    mutable std::mutex m_mutex;
    ESIFeatures m_features;
};

} // namespace VCX::ESI
