/*
 * Lays a virtual host's settings over the main server's: the merge starts from a copy of the
 * virtual host's configuration and fills only its gaps.
 */
#include "module/config/server_config.h"

namespace {

// Presence counts, not value: a virtual host that sets debugging to false keeps it when the main
// server has true. A null metadata pointer counts as absent, and both configurations then share
// one list.
template <typename Setting>
void inherit(Setting& own, const Setting& base)
{
    if (!own)
        own = base;
}

template <typename Entry>
void inherit(std::vector<Entry>& own, const std::vector<Entry>& base)
{
    if (own.empty())
        own = base;
}

} // namespace

proxy_server_conf mergeServerConfig(const proxy_server_conf& base, const proxy_server_conf& virtualHost)
{
    proxy_server_conf merged = virtualHost;
    merged.routes.insert(merged.routes.begin(), base.routes.begin(), base.routes.end());
    inherit(merged.debugging, base.debugging);
    inherit(merged.logging, base.logging);
    inherit(merged.geo, base.geo);
    inherit(merged.metadata, base.metadata);
    inherit(merged.acceptEsi, base.acceptEsi);
    inherit(merged.surrogateHeader, base.surrogateHeader);
    inherit(merged.hostHeader, base.hostHeader);
    inherit(merged.cacheParseTrees, base.cacheParseTrees);
    inherit(merged.chaseRedirects, base.chaseRedirects);
    inherit(merged.maxRedirectCount, base.maxRedirectCount);
    inherit(merged.ombrizerSets, base.ombrizerSets);
    inherit(merged.vcxProcessing, base.vcxProcessing);
    return merged;
}
