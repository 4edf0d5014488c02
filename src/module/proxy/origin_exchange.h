#pragma once

#include "module/client_request.h"
#include "module/config/server_config.h"
#include "module/proxy/origin_request.h"
#include "module/proxy/origin_response.h"

/// The fetch of one document, a page or a fragment: a request, and the origin's answer to it on a connection of its
/// own. Sending again replaces the answer. Failures are thrown as ProxyError.
class OriginExchange {
public:
    OriginExchange(ClientRequest& client, const proxy_server_conf& conf, OriginRequest request);

    /// Sends the request, which gets the destination's host if it has none, and reads the head of the answer.
    void exchangeWithOrigin(TargetUrl destination);
    /// The same for a fetch that goes out just as the engine wrote it.
    void exchangeWithOrigin(TargetUrl destination, std::string_view fetchText);

    /// With ChaseRedirects on, follows 301 and 302 answers to a GET, for as long as they have a usable Location.
    /// False when there are more of them than MaxRedirectCount.
    bool chaseRedirects();

    /// Where the request last went; its target is the request's.
    const TargetUrl& destination() const { return m_destination; }
    OriginRequest& request() { return m_request; }
    OriginResponse& response() { return *m_response; }

    /// The request's host, path and query.
    std::string documentName() const { return m_request.host + m_request.target; }

private:
    std::unique_ptr<OriginStream> connect(TargetUrl destination);
    void sendRemoteRequest(OriginStream& stream);
    void getRemoteResponse(std::unique_ptr<OriginStream> stream);

    ClientRequest& m_client;
    const proxy_server_conf& m_conf;
    OriginRequest m_request;
    TargetUrl m_destination;
    std::optional<OriginResponse> m_response;
};
