#pragma once

#include "server_core/tag_filter.h"
#include "utils/buffers/buffer_stack.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct cacheObjectInfo;

/// One reference to a parse-tree cache entry.
using CacheRef = std::shared_ptr<cacheObjectInfo>;

/// What the host's parse-tree cache files a document under. The engine only hands it back with its offer.
struct TreeCacheTicket {
    std::string key;                 ///< Made of the document's path; see treeCacheKey.
    std::array<uint8_t, 32> check{}; ///< A digest of everything that the parse depends on.
};

/// What the host gives the engine for one template or fragment. The job that carries it owns it.
struct icapInfo {
    enum Flag : uint32_t {
        FailuresAre500 = 0x1,    ///< A failed page is answered with 500, whatever status its failure carried.
        OfferParseObjects = 0x2, ///< The host's cache takes offers (tsi_work_type::CacheObject).
        UseCachedObject = 0x4,   ///< `cachedObject` is worth a look.
        SecureClient = 0x8,      ///< The client's connection is secure.
        SecureUri = 0x10,        ///< The request's URI is built with the secure scheme.
        NoFailAction = 0x20,     ///< The page's fetches carry no fail-action lines.
    };
    bool has(Flag flag) const { return (flags & flag) != 0; }

    struct Location {
        bool https = false;
        std::string host; ///< With its port.
        std::string path;
    };

    std::string processorUrl; ///< Its path selects a template's processor; empty for a fragment.
    std::string uri;
    std::optional<std::string> clientAddress; ///< Becomes REMOTE_ADDR.
    std::optional<std::string> geo;           ///< Becomes GEO.
    std::optional<std::string> trafficInfo;   ///< Becomes TRAFFIC_INFO.
    uint32_t flags = 0;
    std::unique_ptr<BufferStack> request;  ///< The client's request; null for a fragment.
    std::unique_ptr<BufferStack> response; ///< Status line, headers and body.
    int32_t requestNumber = 0;
    int32_t downstreamTtl = 0;
    void* sslReference = nullptr; ///< The host's; given back when the record is released.

    // What the host found out about a fragment. A template has its processor URL and the metadata instead.
    std::optional<int> hostKind;     ///< A processorType; none when the host has no opinion.
    std::string processorChain;      ///< From the fragment's own Edge-Control header; empty when it names none.
    TagFilterList tagFilters;        ///< See getMetadataTagFilters.
    std::optional<Location> movedTo; ///< Where it was found, when the host followed redirects.

    TreeCacheTicket cacheTicket; ///< To be copied into the offer of this document's parse object.
    CacheRef cachedObject;       ///< The host's hit for this document, of whatever kind, or null. Processors borrow it.
};

/// The host's connection record of a top-level request. The engine carries it and never looks inside.
struct gs {
    void* hostRequest = nullptr;
};
