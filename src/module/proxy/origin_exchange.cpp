#include "module/proxy/origin_exchange.h"

#include "module/module_log.h"
#include "module/teamsite.h"
#include "utils/format.h"

OriginExchange::OriginExchange(ClientRequest& client, const proxy_server_conf& conf, OriginRequest request)
    : m_client(client)
    , m_conf(conf)
    , m_request(std::move(request))
{
}

void OriginExchange::exchangeWithOrigin(TargetUrl destination)
{
    send(std::move(destination), m_request.sentHead(), m_request.body);
}

void OriginExchange::exchangeWithOrigin(TargetUrl destination, std::string_view fetchText)
{
    send(std::move(destination), fetchText, "\r\n");
}

void OriginExchange::send(TargetUrl destination, std::string_view head, std::string_view rest)
{
    m_response.reset();
    m_destination = teamSite().withItsPort(std::move(destination));
    m_destination.target = m_request.target;

    auto stream = m_client.connect(m_destination);
    stream->write(head, rest, m_client.timeout());
    m_response.emplace(std::move(stream), m_client.timeout(), m_request);
    if (m_response->hadMalformedHeaders())
        reportMalformedHeaders();
    m_response->head().headers.listheaders();
}

void OriginExchange::reportMalformedHeaders()
{
    m_client.logError(formatText("proxy: Bad HTTP/%s header returned by %.*s (%s)", m_response->version().c_str(),
                                 FORMAT_VIEW(m_request.path()), m_request.method.c_str()));
}

bool OriginExchange::chaseRedirects()
{
    if (!m_conf.chaseRedirects.value_or(false) || !m_request.isGet())
        return true;
    for (int32_t followed = 0; m_response->head().isRedirect(); ++followed) {
        if (followed >= m_conf.redirectLimit())
            return false;
        if (logging_enabled) {
            esi_logBS("Chasing Redirects, request:\n", m_request.recordedText());
            esi_logBS("Chasing Redirects, response:\n", m_response->head().text());
        }
        const auto location = resolveLocation(m_destination, m_response->head().headers.get("Location").value_or(""));
        if (!location)
            break;
        const TargetUrl next = teamSite().withItsPort(*location);
        m_request.redirectTo(next.authority(), next.target);
        exchangeWithOrigin(next);
    }
    return true;
}
