#pragma once

#include "module/proxy/message_head.h"
#include "module/proxy/origin_request.h"
#include "module/routing/proxy_routes.h"
#include "module/routing/target_url.h"

/// The integration with a TeamSite proxy, which serves content under editing. While it is on, every request goes
/// there, and fragments are asked for in a way that keeps the editing tab out of them.
class TeamSite {
public:
    // The directives. Each returns its complaint, or null.
    const char* iw_set_host(const std::string& host);
    const char* iw_set_port(const std::string& port);
    const char* iw_set_prefix(const std::string& prefix);

    bool iw_enabled() const { return !m_host.empty(); }

    /// At the start of a child: warns of the ProxyPass routes that will be ignored.
    void iw_init(std::span<const ProxyPass> configuredRoutes) const;

    TargetUrl proxyUrl() const { return {false, m_host, m_port}; }
    /// The route that replaces all others.
    ProxyPass route() const { return {"/", proxyUrl().text()}; }

    /// `url`, with the TeamSite port if it names the TeamSite host.
    TargetUrl withItsPort(TargetUrl url) const;

    /// Edits a fragment's request: the prefix before its path, and the page's path in Referer and in a cookie.
    void iw_fragment_request(OriginRequest& request, std::string_view pagePath) const;

    /// Where to fetch a fragment again; nothing unless its answer is a 302 with a usable Location.
    std::optional<TargetUrl> redirectedFragment(const MessageHead& answer) const;

private:
    std::string m_host;
    uint16_t m_port = 80;
    std::string m_portText = "80";
    std::string m_prefix = "/iw/cci/meta/no-injection";
};

/// The settings of the whole process, whichever server gave them.
TeamSite& teamSite();
