// HTTP messages with their cookies and URLs. Sections: the client's request, the origin's answer, a URL and its base.

#include "fuzz/fuzz_support.h"
#include "module/proxy/origin_response.h"
#include "module/proxy/proxy_error.h"
#include "module/routing/processing_decision.h"
#include "module/routing/target_url.h"
#include "req_manager/cookies/same_site.h"
#include "req_manager/url/uri_parser.h"
#include "req_manager/url/url.h"
#include "support/scripted_stream.h"

namespace {

/// Reads every variable that comes from a header, and hands headers and cookies on to a fragment.
constexpr const char* kPage = R"x(<esi:vars>$(HTTP_COOKIE) $(HTTP_COOKIE{a}) $(QUERY_STRING) $(QUERY_STRING{a})
$(HTTP_USER_AGENT{browser}) $(HTTP_USER_AGENT{version}) $(HTTP_USER_AGENT{os}) $(HTTP_ACCEPT_LANGUAGE{en})
$(HTTP_ACCEPT{a}) $(HTTP_HOST) $(REQUEST_PATH)</esi:vars><esi:include src="f?$(QUERY_STRING)" onerror="continue"/>)x";

/// What the proxy hands to the engine; or its status line when it refuses the answer.
std::string recorded(std::string_view answer, std::size_t pieceSize)
{
    constexpr std::size_t kLimit = 1'000'000;
    try {
        OriginResponse response(std::make_unique<ScriptedStream>(answer, pieceSize), std::chrono::minutes(1), {"GET"});
        chooseForTemplate(response.head().headers.getAll("Edge-Control"), {}, "/");
        return response.record(kLimit);
    } catch (const ProxyError& error) {
        return error.statusLine();
    }
}

void readUrls(const std::string& url, const std::string& base)
{
    VCX::Url general(url);
    general.qualify(VCX::Url(base));
    general.as_string();

    UriParser web(url, nullptr, nullptr);
    web.updateUri(UriParser(base, nullptr, nullptr));
    cookiesCompareTLD(web.getHost(), general.hostAndPort());

    originFormOf(url);
    TargetUrl current{.host = "origin.example"};
    for (const std::string& location : {base, url}) {
        current = resolveLocation(current, location).value_or(current);
        FRAG_ASSERT(current.text().find_first_of(" \r\n") == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::Sections input(data, size);
    const test::Request request{.raw = input.next()};
    const std::string answer = input.next();
    const std::string url = input.next();
    readUrls(url, input.next());

    FRAG_ASSERT(recorded(answer, 3) == recorded(answer, answer.size() + 1));

    // The answer is the fragment's, and its head is the page's too.
    test::TestHost host;
    host.respond = [&answer](const test::Fetch&) { return test::Answer{.raw = answer}; };
    const test::Answer page{.raw = answer.substr(0, answer.find("\r\n\r\n")) + "\r\n\r\n" + kPage};
    for (const auto& engine : fuzz::kEngines) {
        host.metadata = {engine, {"vcx-set-cookie-passthrough", "on"}};
        fuzz::serve(host, page, request);
    }
    return 0;
}
