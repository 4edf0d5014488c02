/*
 * Fetches a fragment for the engine and turns the origin's answer into a record.
 * esiFragmentRequest parses the fetch text and gives it to a FragmentFetch, which routes the URL,
 * exchanges with the origin, directly or through TeamSite, and follows redirects. On success
 * esiFragmentResult reads the body, chooses a processor and consults the parse tree cache. The
 * record is filled in place by reference, so what was stored before a ProxyError, such as the uri,
 * is still there when the catch block logs it and puts an error response in.
 */
#include "module/host/fragment_fetch.h"

#include "module/host/parse_tree_cache.h"
#include "module/module_log.h"
#include "module/proxy/client_response.h"
#include "module/proxy/proxy_error.h"
#include "module/teamsite.h"
#include "req_manager/http/http_status.h"
#include "req_manager/url/authority.h"
#include "utils/text/ascii.h"
#include "utils/text/format.h"
#include "utils/text/split.h"

namespace {

void logResult(const Page& page, const icapInfo& record)
{
    ESI_LOG("Fragment parent uri is:%s\nFragment result uri is:%s\n", page.route.path.c_str(), record.uri.c_str());
    esi_logBS("Fragment:\n", record.response.get());
}

void answerWithError(const Page& page, std::unique_ptr<BufferStack> response, icapInfo& record)
{
    record.response = std::move(response);
    logResult(page, record);
}

class FragmentFetch {
public:
    FragmentFetch(const Page& page, OriginRequest request, icapInfo& record)
        : m_page(page)
        , m_exchange(page.client, page.conf, std::move(request))
        , m_record(record)
    {
    }

    void run(std::string_view fetchText, bool secure)
    {
        if (teamSite().iw_enabled() ? fetchThroughTeamSite(secure) : fetch(fetchText, secure))
            esiFragmentResult();
        else
            answerWithError(m_page, createErrorBS(kRedirectsExhausted), m_record);
    }

private:
    OriginRequest& request() { return m_exchange.request(); }
    const MessageHead& head() { return m_exchange.response().head(); }

    // These four give false when there are too many redirects.

    bool fetch(std::string_view fetchText, bool secure)
    {
        m_exchange.exchangeWithOrigin(route(subRequestUrl(secure)), fetchText);
        // An answer that is no redirect counts as success here, so a 404 goes on to
        // esiFragmentResult like a 200.
        return head().isRedirect() ? chaseRedirects() : true;
    }

    /// A fragment that moves within its origin keeps its host, so that its own includes still take the routes.
    bool chaseRedirects()
    {
        // Copied before the chase, because destination() names the last hop afterwards.
        const std::string firstOrigin = m_exchange.destination().origin();
        icapInfo::Location location{.host = request().host, .path = {}};
        if (!m_exchange.chaseRedirects())
            return false;

        if (const TargetUrl& last = m_exchange.destination(); last.origin() != firstOrigin) {
            location.https = last.secure;
            location.host = last.authority();
        }
        // Read after the chase, so it belongs to the last hop. m_record.uri stays as route() set
        // it; movedTo alone tells of the move.
        location.path = request().path();
        m_record.movedTo = std::move(location);
        return true;
    }

    bool fetchThroughTeamSite(bool secure)
    {
        teamSite().iw_fragment_request(request(), splitAtFirst(originFormOf(m_page.client.target()), '?').before);
        m_exchange.exchangeWithOrigin(route(absoluteUrl(secure)));
        return iw_fragment_result();
    }

    /// Follows the TeamSite proxy's 302 answers.
    bool iw_fragment_result()
    {
        // The limit is tested only once another redirect has been found. With a limit of 5, five
        // redirects are followed and a sixth gives false; with 0 the first one does.
        for (int32_t followed = 0; m_exchange.chaseRedirects(); ++followed) {
            const auto next = teamSite().redirectedFragment(head());
            if (!next)
                return true;
            if (followed >= m_page.conf.redirectLimit())
                break;
            const std::string url = next->text();
            ESI_LOG("Calling ap_sub_req_lookup_uri to follow a redirect to %s\n", url.c_str());
            request().redirectTo(next->target);
            m_exchange.exchangeWithOrigin(route(url));
            ESI_LOG("subrequest status for %s was %d\n", url.c_str(), head().status);
        }
        return false;
    }

    /// A fragment of the host that the client asked for takes the server's routes; any other is fetched directly.
    std::string subRequestUrl(bool secure)
    {
        const OriginRequest& pageRequest = m_page.exchange.request();
        const std::string_view clientsHost = pageRequest.headers.get("Host").value_or("");
        const std::string& host = request().host;
        ESI_LOG("host header %s \n orig host %.*s\n", host.c_str(), FORMAT_VIEW(clientsHost));
        // A request without a host is treated like one for the client's host. For the target
        // /a.html the result is just /a.html, unless the client's request is a forward one: then
        // the origin of the page's route is put before it.
        if (host.empty() || ascii::equalsIgnoreCase(host, clientsHost))
            return (m_page.client.isForward() ? m_page.route.destination.origin() : "") + request().target;

        ESI_LOG("replacing host %.*s with host %s \n url %s %s\n", FORMAT_VIEW(clientsHost), host.c_str(),
                m_page.route.path.c_str(), request().target.c_str());
        // TLS is used if asked for; otherwise the scheme is copied. A host equal to the template's
        // takes the scheme of the place where the template was finally found, after redirects;
        // another host takes that of the page's route.
        const bool besideTheTemplate = ascii::equalsIgnoreCase(host, pageRequest.host);
        return absoluteUrl(secure
                           || (besideTheTemplate ? m_page.exchange.destination() : m_page.route.destination).secure);
    }

    std::string absoluteUrl(bool secure) { return schemePrefix(secure) + m_exchange.documentName(); }

    // Each call also renames the record: m_record.uri becomes the path that was looked up, and
    // later helps to choose the processor and the tree cache key. A TeamSite redirect comes
    // through here again, so the uri follows it.
    TargetUrl route(const std::string& url)
    {
        ESI_LOG("filename proxy:%s \nuri %s \n URl %s \n Full URL: %s\n", m_page.route.destination.text().c_str(),
                m_page.route.path.c_str(), request().target.c_str(), url.c_str());
        Route found = m_page.client.lookUpFragment(url);
        m_record.uri = std::move(found.path);
        return std::move(found.destination);
    }

    void esiFragmentResult()
    {
        // Tested before the body is read. An encoded 200 ends as a 502, while an encoded 404
        // passes, as does the answer to a HEAD.
        if (head().hasContentEncoding() && head().status <= HttpStatus::MultipleChoices && !request().isHead())
            throw ProxyError{HttpStatus::BadGateway};
        std::string response = m_exchange.response().record(m_page.recordingLimit);
        // Must come before the cache is consulted, because the key depends on hostKind. The
        // response is moved into the record only after its digest has been taken.
        chooseProcessor();
        consultTreeCache(m_record, m_page.conf, m_exchange, response,
                         treeCacheKey(m_record.uri, m_record.hostKind, m_page.route.path), ParseTreeCache::Stale::Keep);
        m_record.response = BufferStack::NewBufferStack(std::move(response));
        logResult(m_page, m_record);
        if (m_record.hostKind) {
            ESI_LOG("the result MD value is: http://127.0.0.1:9090%.*s \n",
                    FORMAT_VIEW(processorPath(static_cast<processorType>(*m_record.hostKind))));
        } else {
            ESI_LOG("Fragment using parent processor\n");
        }
    }

    void chooseProcessor()
    {
        const HeaderTable& headers = head().headers;
        ProcessingChoice choice =
            chooseForFragment(headers.getAll("Edge-Control"), headers.get("Content-Type").value_or(""),
                              m_page.conf.vcxProcessing, m_record.uri);
        m_record.hostKind = choice.kind;
        m_record.processorChain = std::move(choice.chain);
        // A rule that cannot be parsed is left out; the others keep their order.
        for (const std::string& text : choice.rules) {
            if (auto rule = ombrizer_filter_tag_parse(text))
                m_record.tagFilters.push_back(std::move(*rule));
        }
    }

    const Page& m_page;
    OriginExchange m_exchange;
    icapInfo& m_record;
};

} // namespace

std::unique_ptr<icapInfo> esiFragmentRequest(const Page& page, std::string_view fetchText, bool secure)
{
    auto record = std::make_unique<icapInfo>();
    if (fetchText.empty())
        return record;
    ESI_LOG("the fragment request uri: %s \n", page.route.path.c_str());
    esi_logBS("The esi frag request is:\n", fetchText);

    // Names the fragment in the log if parsing fails; route() replaces it.
    record->uri = page.route.path;
    try {
        auto request = OriginRequest::parseFetch(fetchText);
        if (!request)
            throw ProxyError{HttpStatus::BadRequest};
        FragmentFetch(page, std::move(*request), *record).run(fetchText, secure);
    } catch (const ProxyError& error) {
        if (const std::string text = error.logText(); !text.empty())
            page.client.logError(text + " (fragment " + record->uri + ')');
        answerWithError(page, BufferStack::NewBufferStack("HTTP/1.0 " + error.statusLine() + "\r\n\r\n"), *record);
    }
    return record;
}
