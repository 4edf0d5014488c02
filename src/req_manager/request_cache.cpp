// A request's part in the host's cache of parse objects.

#include "req_manager/request_manager.h"

const cacheObjectInfo* RequestManager::usableCacheEntry() const
{
    if (!icap() || !icap()->has(icapInfo::UseCachedObject) || daisyChainCount() > 0 || m_debug.isDebugging())
        return nullptr;
    // Whether a fragment is decoded depends on its kind, of which the host's check knows nothing.
    const cacheObjectInfo* entry = icap()->cachedObject.get();
    return entry && entry->fromUtf8 == !isSingleByte() ? entry : nullptr;
}

bool RequestManager::hasHostCacheEntry() const
{
    return m_features.has(Feature::CachedParseObject);
}

bool RequestManager::cacheTakesOffers() const
{
    return icap() && icap()->has(icapInfo::OfferParseObjects) && daisyChainCount() == 0;
}

CacheRef RequestManager::offerToCache(std::unique_ptr<VCX::CorvoCacheObject> object)
{
    CacheRef entry = makeCacheEntry(
        {std::move(object), m_output ? m_output->length() : 0, !isSingleByte(), threadState().getQueueId()});
    if (cacheTakesOffers())
        offerCacheObject(*icap(), entry, threadState().m_connection);
    return entry;
}
