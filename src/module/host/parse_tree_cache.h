#pragma once

#include "server_core/icap_info.h"

#include <ctime>
#include <unordered_map>

class OriginExchange;
struct proxy_server_conf;

/// Parse objects that the engine has offered, by document. There is no timer: an entry expires when a look-up or an
/// insertion meets it. For the Apache thread only.
class ParseTreeCache {
public:
    struct Limits {
        int32_t maxAge; ///< An entry of exactly this many seconds is still fresh.
        int32_t maxEntries;
    };
    enum class Stale { Keep, Remove };

    /// The entry of the ticket's document, if it is fresh and was made from the same text; else null.
    CacheRef getTreeFromCache(const TreeCacheTicket& ticket, Limits limits, Stale stale, std::time_t now);

    /// Stores the entry, unless the document has one that a look-up would give, or is new and finds no room.
    void addTreeToCache(const TreeCacheTicket& ticket, CacheRef entry, Limits limits, std::time_t now);

    std::size_t size() const { return m_slots.size(); }

private:
    struct Slot {
        bool isFresh(Limits limits, std::time_t now) const { return now - stored <= limits.maxAge; }

        std::time_t stored;
        decltype(TreeCacheTicket::check) check;
        CacheRef entry;
    };

    bool makeRoom(Limits limits, std::time_t now);

    std::unordered_map<std::string, Slot> m_slots;
};

/// The child's cache, which all its servers share.
ParseTreeCache& parseTreeCache();
ParseTreeCache::Limits treeCacheLimits(const proxy_server_conf& conf);

/// With CacheParseTrees on, gives the record of a fetched document its ticket, and the hit if there is one.
/// `response` is the recorded answer of the exchange. The page's metadata must be in force.
void consultTreeCache(icapInfo& record, const proxy_server_conf& conf, OriginExchange& exchange,
                      std::string_view response, ParseTreeCache::Stale stale);
