#pragma once

#include "module/routing/processing_decision.h"
#include "module/routing/proxy_routes.h"
#include "server_core/metadata.h"

#include <memory>
#include <optional>

/// What the directives have set for one server. A setting that is absent is inherited by a virtual host.
struct proxy_server_conf {
    struct SurrogateHeader {
        std::string name;
        std::string value;
    };

    std::vector<ProxyPass> routes;
    std::optional<bool> debugging;
    std::optional<bool> logging;
    std::optional<std::string> geo;
    std::shared_ptr<MetadataList> metadata;
    std::optional<std::string> acceptEsi;
    std::optional<SurrogateHeader> surrogateHeader;
    std::optional<std::string> hostHeader;
    std::optional<bool> cacheParseTrees;
    int32_t parseTreeMaxage = 120;    ///< Seconds. Never inherited.
    int32_t parseTreeCacheSize = 200; ///< Entries. Never inherited.
    std::optional<bool> chaseRedirects;
    std::optional<int32_t> maxRedirectCount;
    std::vector<std::shared_ptr<OmbrizerSet>> ombrizerSets;
    std::vector<VcxProcessingEntry> vcxProcessing;

    bool cachesTrees() const { return cacheParseTrees.value_or(false); }
    int32_t redirectLimit() const { return maxRedirectCount.value_or(5); }
};

/// A virtual host's configuration over the main server's. Its routes follow the main server's; any other list that
/// it has replaces the main server's.
proxy_server_conf mergeServerConfig(const proxy_server_conf& base, const proxy_server_conf& virtualHost);
