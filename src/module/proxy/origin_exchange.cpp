/*
 * Carries one request to an origin and holds the response, again for each redirect. Both forms of
 * exchangeWithOrigin connect first, then write, then replace m_response with one that takes over
 * the stream. m_destination records where the latest exchange went and is the base for relative
 * redirects.
 */
#include "module/proxy/origin_exchange.h"

#include "module/module_log.h"
#include "module/teamsite.h"
#include "utils/text/format.h"

OriginExchange::OriginExchange(ClientRequest& client, const proxy_server_conf& conf, OriginRequest request)
    : m_client(client)
    , m_conf(conf)
    , m_request(std::move(request))
{
}

void OriginExchange::exchangeWithOrigin(TargetUrl destination)
{
    auto stream = connect(std::move(destination));
    sendRemoteRequest(*stream);
    getRemoteResponse(std::move(stream));
}

void OriginExchange::exchangeWithOrigin(TargetUrl destination, std::string_view fetchText)
{
    auto stream = connect(std::move(destination));
    // The caller's text goes out in place of the head and body built from m_request, which still
    // describes the request to the response reader.
    stream->write(fetchText, "\r\n", m_client.timeout());
    getRemoteResponse(std::move(stream));
}

std::unique_ptr<OriginStream> OriginExchange::connect(TargetUrl destination)
{
    // Drops the previous response before connecting, so views into its head are invalid from here
    // on.
    m_response.reset();
    if (!destination.namesPort)
        destination.port = m_client.defaultPort(destination.port);
    m_destination = teamSite().withItsPort(std::move(destination));
    // The request's target replaces the destination's own. A new path therefore has to be put into
    // m_request before the exchange.
    m_destination.target = m_request.target;
    return m_client.connect(m_destination);
}

void OriginExchange::sendRemoteRequest(OriginStream& stream)
{
    if (m_request.host.empty())
        m_request.host = m_destination.authority();
    const std::string head = m_request.sentHead(m_client.hostLineFor(m_request.host, m_destination.port));
    stream.write(head, m_request.body, m_client.timeout());
}

void OriginExchange::getRemoteResponse(std::unique_ptr<OriginStream> stream)
{
    m_response.emplace(std::move(stream), m_client.timeout(), m_request);
    // Malformed headers are only logged, and the response is used all the same.
    if (m_response->hadMalformedHeaders())
        m_client.logError(formatText("proxy: Bad HTTP/%s header returned by %.*s (%s)", m_response->version().c_str(),
                                     FORMAT_VIEW(m_request.path()), m_request.method.c_str()));
    m_response->head().headers.listheaders();
}

bool OriginExchange::chaseRedirects()
{
    // True means that the current response is the answer, even if it is a redirect that is not to
    // be followed.
    if (!m_conf.chaseRedirects.value_or(false) || !m_request.isGet())
        return true;
    for (int32_t followed = 0; m_response->head().isRedirect(); ++followed) {
        // With a limit of 2, two redirects are followed and a third one in a row gives up.
        if (followed >= m_conf.redirectLimit())
            return false;
        if (logging_enabled) {
            esi_logBS("Chasing Redirects, request:\n", m_request.recordedText());
            esi_logBS("Chasing Redirects, response:\n", m_response->head().text());
        }
        const auto location = resolveLocation(m_destination, m_response->head().headers.get("Location").value_or(""));
        // Without a usable Location the redirect itself becomes the answer.
        if (!location)
            break;
        // Comes first, because connect takes the target from the request.
        m_request.redirectTo(location->target);
        exchangeWithOrigin(*location);
    }
    return true;
}
