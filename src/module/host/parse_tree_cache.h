#pragma once

#include "server_core/icap_info.h"

#include <ctime>
#include <string_view>
#include <unordered_map>

class OriginExchange;
struct proxy_server_conf;

/// Parse objects that the engine has offered, by the path of their document. There is no timer: an entry expires when
/// a look-up or an insertion meets it. For the Apache thread only.
///
/// The objects that it keeps stay within a budget of bytes, whatever the limit of entries: each is counted at the size
/// that it was offered with, which is the memory that it holds.
class ParseTreeCache {
public:
    static constexpr int64_t kBudgetBytes = int64_t{32} << 20;

    struct Limits {
        int32_t maxAge; ///< An entry of exactly this many seconds is still fresh.
        int32_t maxEntries;
    };
    enum class Stale { Keep, Remove };

    /// The entry of the ticket's document, if it is fresh and was made from the same text; else null.
    CacheRef getTreeFromCache(const TreeCacheTicket& ticket, Limits limits, Stale stale, std::time_t now);

    /// Stores the entry, unless the document has one that a look-up would give. An entry of the document made from
    /// other text is dropped first. A new entry that finds no room, in entries or in bytes, is not kept.
    void addTreeToCache(const TreeCacheTicket& ticket, CacheRef entry, Limits limits, std::time_t now);

    std::size_t size() const { return m_slots.size(); }
    int64_t bytes() const { return m_bytes; }

private:
    struct Slot {
        bool isFresh(Limits limits, std::time_t now) const { return now - stored <= limits.maxAge; }

        std::time_t stored;
        decltype(TreeCacheTicket::check) check;
        CacheRef entry;
        int64_t bytes;
    };
    using Slots = std::unordered_map<std::string, Slot>;

    bool makeRoom(Limits limits, std::time_t now, int64_t bytes);
    Slots::iterator erase(Slots::iterator slot);

    Slots m_slots;
    int64_t m_bytes = 0;
};

/// The child's cache, which all its servers share.
ParseTreeCache& parseTreeCache();
ParseTreeCache::Limits treeCacheLimits(const proxy_server_conf& conf);

/// What a document is filed under: the path of its URL, without host or query. What XSLT makes of a fragment goes under
/// the page's path instead, apart from the page's own tree. `hostKind` is a fragment's, none for the page.
std::string treeCacheKey(std::string_view documentPath, std::optional<int> hostKind, std::string_view pagePath);

/// With CacheParseTrees on, gives the record of a fetched document its ticket under `key`, and the hit if there is one.
/// `response` is the recorded answer of the exchange. The page's metadata must be in force.
void consultTreeCache(icapInfo& record, const proxy_server_conf& conf, OriginExchange& exchange,
                      std::string_view response, std::string key, ParseTreeCache::Stale stale);
