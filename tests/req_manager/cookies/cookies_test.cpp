/*
 * Checks how the Set-Cookie lines of a response change the Cookie header of a request, and the
 * domain rules behind that. The transfer tests parse both messages from text, apply the response
 * and read the request's headers back. The other tests call the reduction of a host to its domain
 * and the comparison of two hosts directly.
 */
#include "req_manager/cookies/domain.h"
#include "req_manager/cookies/same_site.h"
#include "req_manager/http/parsed_message.h"

using namespace std::string_literals;

namespace {

/// The request after the response's Set-Cookie lines have been applied to it.
std::unique_ptr<HttpHeaders> transfer(const std::string& requestLines, const std::string& setCookie,
                                      bool secure = false)
{
    // parsedMessage appends the closing empty line to both heads. A setCookie text that contains a
    // line break therefore adds further header lines to the response.
    auto request = parsedMessage("GET /\r\n" + requestLines);
    request->transferRespCookies(*parsedMessage("HTTP/1.0 200 OK\r\nSet-Cookie: " + setCookie), secure);
    return request;
}

TEST(CookieTransfer, RewritesTheCookieHeader)
{
    // A new value replaces the first cookie of that name where it stands, and an unknown name goes
    // to the end. An empty new value changes nothing. An Expires that is past or unreadable
    // removes the cookie. The lines apply in order, so in the last row b is appended, a is removed
    // and then added again behind b. The number of semicolons is capped: one more than in the
    // accepted row and the cookie is ignored.
    const struct {
        const char* cookie;
        const char* setCookie;
        const char* result;
    } cases[] = {
        {"", "sid=42", "sid=42"},
        {"a=1;a=2; b = 2;", "a=3", "a=3; a=2; b=2"},
        {"e=; flag; =x", "a=1", "e=; flag; =x; a=1"},
        {"e=", "e=1", "e=1"},
        {"a=1", "a=", "a=1"},
        {"a=1", "novalue; Path=/", "a=1"},
        {"a=1", "a=2; Path=/domain/insecure", "a=2"},
        {"a=1", "a=2; DOMAIN=.Shop.Example.com", "a=2"},
        {"a=1", "a=2; Domain=other.com", "a=1"},
        {"a=1", "a=2; Domain=.example.de\r\nSet-Cookie: b=1", "a=1; b=1"},
        {"a=1", "a=2;;;;;;;;;", "a=2"},
        {"a=1", "a=2;;;;;;;;;;", "a=1"},
        {"a=1; b=2", "a=x; EXPIRES=Thu, 01 Jan 1998 00:00:00 GMT", "b=2"},
        {"a=1", "a=x; Expires=never", ""},
        {"a=1", "a=2; Expires=Fri, 01 Jan 2100 00:00:00 GMT", "a=2"},
        {"a=1", "b=1\r\nSet-Cookie: a=; Expires=0\r\nSet-Cookie: a=2", "b=1; a=2"},
    };
    for (const auto& row : cases) {
        const auto request = transfer("Host: a.example.com:81\r\nCookie: "s + row.cookie, row.setCookie);
        EXPECT_EQ(request->getValue(HeaderId::Cookie), row.result) << row.setCookie;
    }
}

TEST(CookieTransfer, NeedsAHostWithAValidDomain)
{
    // An address counts as a host with a domain because its last two parts serve as one, here 0.1.
    // The single label localhost has none, and a Domain attribute does not make up for a missing
    // Host.
    EXPECT_TRUE(transfer("Host: 127.0.0.1:8080", "a=1")->has(HeaderId::Cookie));
    EXPECT_FALSE(transfer("Host: localhost", "a=1")->has(HeaderId::Cookie));
    EXPECT_FALSE(transfer("X: no host", "a=1; Domain=example.com")->has(HeaderId::Cookie));
}

TEST(CookieTransfer, ASecureCookieNeedsASecureRequest)
{
    // An accepted cookie becomes part of Cookie, while a refused secure one stays in the request
    // as a Set-Cookie line. Host does not appear because cloneHeaders(false) leaves it out.
    EXPECT_EQ(transfer("Host: example.com", "a=1; SECURE", true)->cloneHeaders(false), "Cookie: a=1\r\n\r\n");
    EXPECT_EQ(transfer("Host: example.com", "a=1; SECURE")->cloneHeaders(false), "Set-Cookie: a=1; SECURE\r\n\r\n");
}

TEST(CookieDomain, IsReduced)
{
    // Port, leading dot and case are dropped, then the last two labels are kept, or three under
    // co.uk. A name that consists of just two numbers is refused, although a full address is
    // reduced to such a pair.
    const std::pair<const char*, const char*> cases[] = {
        {".a.shop.Example.COM:80", "example.com"},
        {"a.example.co.uk", "example.co.uk"},
        {"10.1.2.3", "2.3"},
        {"example.ac.uk", "refused"},
        {"a.example.de", "refused"},
        {"example.xyz", "refused"},
        {"1.2", "refused"},
        {"", "refused"},
    };
    for (const auto& [name, domain] : cases)
        EXPECT_EQ(getValidDomain(name).value_or("refused"), domain) << name;
}

TEST(SameSite, ComparesHosts)
{
    // User information before an @ is ignored, so the fourth row from "badexample.com" on compares
    // addresses and not their last parts. A shared ending counts only from a label's start, which
    // keeps badexample.com and example.com apart.
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"a.example.com:8080", "B.Example.com", true},
        {"a.example.com", "b.example.com:8080", false},
        {"example.com", "a.example.com:8080", true},
        {"a.example.co.uk", "b.example.co.uk", true},
        {"a.example.co.uk", "a.other.co.uk", false},
        {"badexample.com", "example.com", false},
        {"a.example.com:x@evil.org", "example.com", false},
        {"user:pw@localhost:1", "localhost:2", true},
        {"10.1.2.3", "99.1.2.3", false},
        {"127.0.0.1:1", "127.0.0.1:2", true},
        {"[::1]", "[::2]", false},
        {"", "example.com", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(cookiesCompareTLD(row.first, row.second), row.same ? 0 : -1) << row.first << " " << row.second;
}

} // namespace
