/*
 * Keeps parsed trees between requests and gives one back only if it is fresh and the document is
 * unchanged. consultTreeCache puts a key and a digest into the record's ticket and looks the tree
 * up; addTreeToCache stores an offered tree under such a ticket. Limits come with each call, taken
 * from the configuration of the server concerned, while the cache itself is shared. m_bytes must
 * equal the sum of the slots' bytes, which is why slots are removed through erase.
 */
#include "module/host/parse_tree_cache.h"

#include "common/util/immortal.h"
#include "module/proxy/message_head.h"
#include "module/proxy/origin_exchange.h"
#include "req_manager/cache/cache_entry.h"
#include "req_manager/factory/processor_type.h"
#include "utils/text/format.h"

#include <openssl/evp.h>

#include <algorithm>
#include <utility>

namespace {

/// Digests the body and everything else that decides how it is parsed. False when the library fails.
bool computeCheck(std::string_view contentType, std::string_view body, TreeCacheTicket& ticket)
{
    const std::string_view charset = getMetadataText(Metadata::ContentTypeCharset).value_or("");
    // The two lengths mark where charset and content type end. Charset ab with type c gives 2 1,
    // and a with bc gives 1 2, so the digests differ though the joined text is the same. The body
    // comes last and needs no length.
    const std::string settings = formatText(
        "%d %d %d %zu %zu ", getMetadata(Metadata::DisableNewEsiProc), getMetadata(Metadata::DisableEsiBackslash),
        getMetadata(Metadata::EnableI18nFeatures), charset.size(), contentType.size());

    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool good = digest && EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr);
    for (const std::string_view text : {std::string_view(settings), charset, contentType, body})
        good = good && EVP_DigestUpdate(digest.get(), text.data(), text.size());
    return good && EVP_DigestFinal_ex(digest.get(), ticket.check.data(), nullptr);
}

} // namespace

CacheRef ParseTreeCache::getTreeFromCache(const TreeCacheTicket& ticket, Limits limits, Stale stale, std::time_t now)
{
    const auto found = m_slots.find(ticket.key);
    if (found == m_slots.end())
        return nullptr;
    // A fresh slot with another digest is a miss but stays, whatever the caller wants done with
    // stale ones.
    if (const Slot& slot = found->second; slot.isFresh(limits, now))
        return slot.check == ticket.check ? slot.entry : nullptr;
    if (stale == Stale::Remove)
        erase(found);
    return nullptr;
}

void ParseTreeCache::addTreeToCache(const TreeCacheTicket& ticket, CacheRef entry, Limits limits, std::time_t now)
{
    if (getTreeFromCache(ticket, limits, Stale::Keep, now))
        return;
    // emplace does not overwrite, so a slot under this key that is stale or has another digest
    // goes first. Its bytes are then free for makeRoom.
    if (const auto outdated = m_slots.find(ticket.key); outdated != m_slots.end())
        erase(outdated);
    const int64_t bytes = std::max<int64_t>(entry->object->size(), 0);
    if (!makeRoom(limits, now, bytes))
        return;
    m_slots.emplace(ticket.key, Slot{now, ticket.check, std::move(entry), bytes});
    m_bytes += bytes;
}

bool ParseTreeCache::makeRoom(Limits limits, std::time_t now, int64_t bytes)
{
    // With maxEntries 200, the 200th entry fits and the 201st does not; 0 or less admits none.
    const auto fits = [&] { return std::cmp_less(size(), limits.maxEntries) && m_bytes + bytes <= kBudgetBytes; };
    if (bytes > kBudgetBytes || fits())
        return bytes <= kBudgetBytes;
    // Only stale slots are swept. If all are fresh, nothing is evicted and the new tree is
    // refused.
    for (auto slot = m_slots.begin(); slot != m_slots.end();)
        slot = slot->second.isFresh(limits, now) ? std::next(slot) : erase(slot);
    return fits();
}

ParseTreeCache::Slots::iterator ParseTreeCache::erase(Slots::iterator slot)
{
    m_bytes -= slot->second.bytes;
    return m_slots.erase(slot);
}

ParseTreeCache& parseTreeCache()
{
    static Immortal<ParseTreeCache> cache;
    return *cache;
}

ParseTreeCache::Limits treeCacheLimits(const proxy_server_conf& conf)
{
    return {conf.parseTreeMaxage, conf.parseTreeCacheSize};
}

std::string treeCacheKey(std::string_view documentPath, std::optional<int> hostKind, std::string_view pagePath)
{
    // Page /a.html gives the key "xslt /a.html", which stays apart from that document's own key.
    if (hostKind == XSLT_PROCESSOR)
        return "xslt " + std::string(pagePath);
    return std::string(documentPath);
}

void consultTreeCache(icapInfo& record, const proxy_server_conf& conf, OriginExchange& exchange,
                      std::string_view response, std::string key, ParseTreeCache::Stale stale)
{
    if (!conf.cachesTrees())
        return;
    // The response must contain kEndOfHead, since substr throws for a position past the end.
    const std::string_view body = response.substr(response.find(kEndOfHead));
    std::string contentTypes;
    for (const std::string_view type : exchange.response().head().headers.getAll("Content-Type"))
        contentTypes.append(type).append("\n");
    if (!computeCheck(contentTypes, body, record.cacheTicket))
        return;
    record.cacheTicket.key = std::move(key);
    record.flags |= icapInfo::OfferParseObjects | icapInfo::UseCachedObject;
    record.cachedObject =
        parseTreeCache().getTreeFromCache(record.cacheTicket, treeCacheLimits(conf), stale, std::time(nullptr));
}
