#include "module/host/parse_tree_cache.h"

#include "common/util/immortal.h"
#include "module/proxy/message_head.h"
#include "module/proxy/origin_exchange.h"
#include "utils/text/format.h"

#include <openssl/evp.h>

#include <utility>

namespace {

/// Digests the body and everything else that decides how it is parsed. False when the library fails.
bool computeCheck(std::string_view contentType, std::string_view body, TreeCacheTicket& ticket)
{
    const std::string_view charset = getMetadataText(Metadata::ContentTypeCharset).value_or("");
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
    if (const Slot& slot = found->second; slot.isFresh(limits, now))
        return slot.check == ticket.check ? slot.entry : nullptr;
    if (stale == Stale::Remove)
        m_slots.erase(found);
    return nullptr;
}

void ParseTreeCache::addTreeToCache(const TreeCacheTicket& ticket, CacheRef entry, Limits limits, std::time_t now)
{
    if (getTreeFromCache(ticket, limits, Stale::Keep, now))
        return;
    if (m_slots.contains(ticket.key) || makeRoom(limits, now))
        m_slots[ticket.key] = {now, ticket.check, std::move(entry)};
}

bool ParseTreeCache::makeRoom(Limits limits, std::time_t now)
{
    if (std::cmp_greater_equal(size(), limits.maxEntries))
        std::erase_if(m_slots, [&](const auto& named) { return !named.second.isFresh(limits, now); });
    return std::cmp_less(size(), limits.maxEntries);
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

void consultTreeCache(icapInfo& record, const proxy_server_conf& conf, OriginExchange& exchange,
                      std::string_view response, ParseTreeCache::Stale stale)
{
    if (!conf.cachesTrees())
        return;
    const std::string_view body = response.substr(response.find(kEndOfHead));
    std::string contentTypes;
    for (const std::string_view type : exchange.response().head().headers.getAll("Content-Type"))
        contentTypes.append(type).append("\n");
    if (!computeCheck(contentTypes, body, record.cacheTicket))
        return;
    record.cacheTicket.key = exchange.documentName();
    record.flags |= icapInfo::OfferParseObjects | icapInfo::UseCachedObject;
    record.cachedObject =
        parseTreeCache().getTreeFromCache(record.cacheTicket, treeCacheLimits(conf), stale, std::time(nullptr));
}
