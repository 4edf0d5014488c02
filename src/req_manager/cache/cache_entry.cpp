#include "req_manager/cache/cache_entry.h"

#include "scheduler/job_factories.h"
#include "server_core/host_calls.h"
#include "utils/debug_log.h"

namespace {

void freeCacheObject(cacheObjectInfo* released)
{
    const std::unique_ptr<cacheObjectInfo> entry(released);
    DEBUG_VERBOSE(TSIPROCESSOR, "freeCacheObj() pObjInfo = %p pEsiTree = %p\n", released, entry->object.get());
    deleteOnWorker(std::move(entry->object), entry->worker);
    if (!onHostThread())
        DEBUG_TRACE(SERVER_CORE, "Not in corvo main thread\n");
}

} // namespace

CacheRef makeCacheEntry(cacheObjectInfo contents)
{
    return {new cacheObjectInfo(std::move(contents)), freeCacheObject};
}
