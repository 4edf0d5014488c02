#pragma once

// What the engine offers to the host's cache, and gets back from it with a later document.

#include "scheduler/q_entry.h"
#include "server_core/icap_info.h"

#include <cstdint>
#include <memory>

namespace VCX {

/// Base of the parse trees of both engines and of compiled stylesheets. Requests on several workers may share one,
/// so it is never changed once offered.
class CorvoCacheObject {
public:
    explicit CorvoCacheObject(int32_t size)
        : m_size(size)
    {
    }
    virtual ~CorvoCacheObject() = default;

    /// The bytes that the object accounts for.
    int32_t size() const { return m_size; }

    /// A copy that a processor may work on; null for an object that is shared instead, or when the copy fails.
    virtual std::unique_ptr<CorvoCacheObject> clone() const { return nullptr; }

private:
    int32_t m_size;
};

} // namespace VCX

/// A cache entry. Its holders, the host's cache and the requests that use it, each have a `CacheRef`, which any thread
/// may copy or drop.
struct cacheObjectInfo {
    std::unique_ptr<VCX::CorvoCacheObject> object; ///< Never null.
    int32_t bodyLength = 0;                        ///< Of the text that it was made from.
    bool fromUtf8 = false;                         ///< That text had been decoded into UTF-8.
    int worker = kUnbound;                         ///< The one that made the object.

    /// The object if it is a T, else null.
    template <typename T>
    const T* as() const
    {
        return dynamic_cast<const T*>(object.get());
    }
};

/// A new entry. When its last holder lets go, the object is deleted by a job on the entry's worker, so that its
/// memory returns to the pools that will make the next one.
CacheRef makeCacheEntry(cacheObjectInfo contents);
