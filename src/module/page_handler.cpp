/*
 * Fetches the page for a client's request and decides what becomes of it. The request is built
 * first, then its metadata, which sets how much of a body may be recorded; the exchange then
 * fetches the page and follows redirects. An answer that is not marked for the engine, or for
 * which no processor is chosen, is streamed to the client unchanged. A HEAD request gets headers
 * only, and the rest goes to doEsiMagic.
 */
#include "module/page_handler.h"

#include "module/host/host_loop.h"
#include "module/host/request_metadata.h"
#include "module/module_log.h"
#include "module/proxy/client_response.h"
#include "module/proxy/origin_exchange.h"
#include "module/teamsite.h"
#include "req_manager/http/http_status.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"

namespace {

// The prefix is compared without regard to case, but "/xml" is not. "application/xml" is textual,
// while "application/rss+xml" is not, as no slash stands before its "xml".
bool isTextual(std::string_view contentType)
{
    return ascii::startsWithIgnoreCase(contentType, "text/") || contentType.find("/xml") != contentType.npos;
}

/// Whether an answer is one for the engine, if its status is taken to be `status`.
bool isMarkedForProcessing(const MessageHead& head, int status)
{
    // Edge-Control marks an answer of any status or type. Without it, only a textual 200 counts. A
    // marked answer is still refused if it can have no body or its body is coded, for the engine
    // needs plain text.
    const bool marked = head.headers.has("Edge-Control") || (status == HttpStatus::Ok && isTextual(head.contentType()));
    return marked && head.allowsBody() && !head.hasContentEncoding();
}

constexpr int32_t kUsualRecordingLimit = 64 << 20;
/// A BufferStack holds 2 GB, which a body shares with its head.
constexpr int32_t kHighestRecordingLimit = kInt32Max - (1 << 20);

/// The usual limit, unless the engine is allowed larger documents.
std::size_t recordingLimit(const MetadataList* server, const MetadataList& request)
{
    int32_t limit = kUsualRecordingLimit;
    for (const Metadata component : {Metadata::EsiTotalFileSizeLimit, Metadata::XsltTotalFileSizeLimit}) {
        // The request's own value hides the server's, even if it is smaller. A value can only
        // raise the limit: 10 MB leaves it at 64 MB, 100 MB lifts it to 100 MB, and the larger of
        // the two components wins.
        const int32_t* size = request.find<int32_t>(component);
        if (!size && server)
            size = server->find<int32_t>(component);
        if (size)
            limit = std::max(limit, *size);
    }
    return static_cast<std::size_t>(std::min(limit, kHighestRecordingLimit));
}

OriginRequest requestFor(const ClientRequest& client, const proxy_server_conf& conf)
{
    OriginRequest request{
        .method = std::string(client.method()), .target = originFormOf(client.target()), .headers = client.headers()};
    request.prepareHeaders(conf);
    // With TeamSite on, its proxy's authority replaces the client's Host. A host left empty here
    // is filled in by OriginExchange from the destination, just before sending.
    if (teamSite().iw_enabled())
        request.host = teamSite().proxyUrl().authority();
    else
        request.host = request.headers.get("Host").value_or("");
    return request;
}

// Handles one request, and run is to be called once. The members are initialized in the order of
// their declaration, which matters: the metadata is made from the headers of the exchange's
// request, and the page refers to the exchange and takes its limit from the metadata.
class PageHandler {
public:
    PageHandler(ClientRequest& client, const proxy_server_conf& conf, const Route& route)
        : m_exchange(client, conf, requestFor(client, conf))
        , m_metadata(setRequestMetadata(m_exchange.request().headers))
        , m_page{client, conf, route, m_exchange, recordingLimit(conf.metadata.get(), *m_metadata)}
    {
    }

    void run()
    {
        // Has to come before the fetch, which sends this body to the origin.
        m_exchange.request().body = m_page.client.readBody(m_page.recordingLimit);
        if (!fetchPage())
            return sendResponse(m_page.client, createErrorBS(kRedirectsExhausted).get());
        if (!isMarkedForProcessing(head(), head().status)) {
            logUnprocessed();
            return passOn(head());
        }
        const ProcessingChoice choice = choose();
        if (choice.kind == NOOP_PROCESSOR) {
            logNoop(choice);
            return passOn(head());
        }
        // Asked only now, so that a HEAD for an unprocessed page has been passed on with its
        // Content-Length.
        if (m_exchange.request().isHead())
            return answerHead();
        // Gives the metadata away, so nothing may use m_metadata afterwards.
        doEsiMagic(m_page, choice, std::move(m_metadata));
    }

private:
    const MessageHead& head() { return m_exchange.response().head(); }
    ProcessingChoice choose()
    {
        return chooseForTemplate(head().headers.getAll("Edge-Control"), m_page.conf.vcxProcessing, m_page.route.path);
    }

    /// False when there are too many redirects.
    bool fetchPage()
    {
        if (!fetch(m_page.route.destination))
            return false;
        // A second fetch without the range gets the whole template. It starts from the exchange's
        // current destination instead of the route's, and may meet redirects again.
        if (isPartOfATemplate() && m_exchange.request().dropRange())
            return fetch(m_exchange.destination());
        return true;
    }

    bool fetch(const TargetUrl& destination)
    {
        m_exchange.exchangeWithOrigin(destination);
        return m_exchange.chaseRedirects();
    }

    /// A range of a template is of no use, and would show its source. Several ranges do not tell their type.
    bool isPartOfATemplate()
    {
        // The status is passed as 200 because a 206 would fail the test for textual pages. A 206
        // of type text/html is thus judged as the whole page would be. A multipart answer shows
        // only its wrapper's type, so it counts as a template without further tests.
        return head().status == HttpStatus::PartialContent
            && (ascii::startsWithIgnoreCase(head().contentType(), "multipart/byteranges")
                || (isMarkedForProcessing(head(), HttpStatus::Ok) && choose().kind != NOOP_PROCESSOR));
    }

    // Takes a copy of the head, which passThrough may change while the response keeps its own.
    void passOn(MessageHead answer) { passThrough(m_page.client, std::move(answer), m_exchange.response()); }

    /// There is no body to process, so the length of the page is unknown.
    void answerHead()
    {
        MessageHead answer = head();
        answer.headers.remove("Content-Length");
        passOn(std::move(answer));
    }

    // Called before passOn, while the body has yet to be read to its end.
    void logNoop(const ProcessingChoice& choice)
    {
        if (!logging_enabled)
            return;
        logTemplate(m_page, choice, head().text());
        m_exchange.response().copyToLog("Sending noop unprocessed response:\n");
    }

    void logUnprocessed()
    {
        if (!logging_enabled)
            return;
        esi_logBS("Request not processed by ESI:\n", m_exchange.request().recordedText());
        esi_log("Response returned to client:\n");
        const std::string_view type = head().contentType();
        // Only a textual body is copied to the log; for others the type and status have to do.
        if (type.empty())
            esi_log("Response content type is empty\n");
        else if (isTextual(type))
            m_exchange.response().copyToLog("");
        else
            esi_log("Response content is not text %.*s %d\n", FORMAT_VIEW(type), head().status);
    }

    OriginExchange m_exchange;
    std::unique_ptr<MetadataList> m_metadata;
    Page m_page;
};

} // namespace

void ap_proxy_http_handler(ClientRequest& client, const proxy_server_conf& conf, const Route& route)
{
    // Set before the PageHandler exists, since its constructor already calls code that may log.
    // The flag is global and keeps this value until the next call.
    logging_enabled = conf.logging.value_or(false);
    PageHandler(client, conf, route).run();
}
