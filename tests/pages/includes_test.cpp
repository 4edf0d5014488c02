/*
 * Serves small pages that include fragments and checks what comes of them: body, status, headers,
 * messages and the fetches themselves. Each test builds a table whose rows hold the first engine's
 * outcome and, where it differs, the second's, then hands it to a method of the fixture that
 * serves every row. Fragments come from the common origin, joined by the answers that a test or a
 * row brings. Tables whose outcome must not hang on which fragment answers first go through
 * `expectRowsInAnyOrder`; a row that does depend on it has to stay out of those.
 */
#include "pages/page_test.h"

namespace pages {
namespace {

using Urls = std::vector<std::string>;

TEST_P(Pages, Includes)
{
    // An include takes its place and its variables from where it stands, not from when its answer
    // comes: with x set to 1, then to 2, two includes of "/x" write "(1)(2)". The computed URL
    // shows that references, calls and line feeds are dealt with before the fetch: with p as 'g',
    // "/$(p)?n=$len('ab')&", a line feed and "m" become "/g?n=2&m". The origin still answers that
    // with "G", so its entries are found by path without the query. "sub/a" in "/dir/page.html" is
    // "/dir/sub/a", and "b" within that fragment is "/dir/sub/b".
    const Row rows[] = {
        {{"in page order", "A" + include("/f") + "B" + include("/g") + "C", 200, "AFBGC"}},
        {{"the block form", R"(<esi:include src="/f">a<esi:param name="p" value="1"/>b</esi:include>)", 200, "F"}},
        {{.name = "a computed URL",
          .page = assign("p", "'g'") + include("/$(p)?n=$len('ab')&\nm"),
          .body = "G",
          .fetched = Urls{"/g?n=2&m"}}},
        {{.name = "relative to the page, then to the fragment",
          .page = include("sub/a") + include("http://other.example.com:81/f"),
          .body = "BF",
          .origin = {{"/dir/sub/a", {include("b")}}, {"/dir/sub/b", {"B"}}},
          .request = {.target = "/dir/page.html"}}},
        {{.name = "no processing", .page = include("/x", R"(vcx="none")"), .body = vars("($(x))")}},
        {{.name = "an empty fragment", .page = "A" + include("/e") + "B", .body = "AB", .origin = {{"/e", {""}}}}},
        {{.name = "maxwait 0 fetches and shows nothing",
          .page = "A" + include("/f", R"(maxwait="0")"),
          .body = "A",
          .fetched = Urls{"/f"}},
         Outcome{200, "AF"}},
        {{"a fragment sees the variables as they were",
          assign("x", "1") + include("/x") + assign("x", "2") + include("/x"), 200, "(1)(2)"}},
        {{"so does one that stands alone in a branch",
          assign("x", "1") + when("1", include("/x")) + loop("[1]", include("/x")) + assign("x", "2"), 200, "(1)(1)"}},
        {{.name = "a fragment's variables stay its own",
          .page = when("1", include("/sets?q=1")) + eval("/x") + vars("$(REQUEST_PATH)"),
          .body = "/sets()/page.html",
          .origin = {{"/sets", {assign("x", "1") + vars("$(REQUEST_PATH)")}}}}},
    };
    // The second round answers in reverse, so a row such as "in page order" must still give
    // "AFBGC" when "/g" is there before "/f".
    expectRowsInAnyOrder(rows);
}

TEST_P(Pages, FetchTexts)
{
    // Here the text of the request to the origin counts. A string that starts with "!" must be
    // absent from it. In the first row REQUEST_METHOD is that of the client's request, so the
    // entity is "m=GET", five characters long, though the fragment itself is fetched with POST. In
    // the last row q decodes to "a", a carriage return, a line feed and "Evil: 1"; it goes into
    // both the URL and a header, and neither may start a new line with it.
    const Row rows[] = {
        {{.name = "post",
          .page = include("/f", R"x(method="Post" entity="m=$(REQUEST_METHOD)")x"),
          .fetchHas = {"POST /f HTTP/1.0\r\n", "Content-length: 5\r\n", "\r\n\r\nm=GET"}}},
        {{.name = "lifetimes",
          .page = include("/f", R"(ttl="30" no-store="on")"),
          .fetchHas = {"<cache:max-age>30s<", "<cache:no-store>on<"}},
         Outcome{.fetchHas = {"<cache:max-age>30<", "<cache:no-store>on<"}}},
        {{.name = "header commands, for alt too",
          .page = include("/gone", R"x(alt="/f" setheader="X-A:$(REQUEST_METHOD)" removeheader="Cookie")x"),
          .body = "F",
          .fetchHas = {"GET /f ", "\r\nX-A: GET\r\n", "!secret"},
          .request = {.headers = {"Cookie: secret=1"}}}},
        {{.name = "a failure that the page handles", .page = attempt(include("/f")), .fetchHas = {"fail-action"}}},
        {{.name = "one that it does not", .page = include("/f"), .fetchHas = {"!fail-action"}}},
        {{.name = "the client cannot add a line",
          .page = include("/f?$(QUERY_STRING{q})", R"x(appendheader="X-A:$(QUERY_STRING{q})")x"),
          .body = "F",
          .fetchHas = {"!\nEvil"},
          .request = {.target = "/page.html?q=a%0d%0aEvil:+1"}}},
    };
    expectRows(rows);
}

TEST_P(Pages, FailedIncludes)
{
    // "/gone" has no entry here or in the common origin, so it answers 404, and "/outer" passes
    // that failure up through one more level. "/broken" is fetched with success and fails only
    // when it is parsed.
    const test::Origin origin = {
        {"/moved", {"M", 302, {"Location: /there"}}},
        {"/locked", {"L", 401, {"WWW-Authenticate: Basic"}}},
        {"/broken", {"<esi:nosuch/>"}},
        {"/outer", {include("/gone")}},
    };
    // Only one row takes this setting. It turns a fragment's redirect into an ordinary failure,
    // which an attempt can then handle.
    const test::Settings legacy = {{"vcx-legacy-exception-handling", "1"}};
    // A failed src is followed by alt, then by onerror or the enclosing attempt, and only then
    // does the page fail. It fails with the status of the last try: "/gone" with "/500" as alt
    // gives 500, not 404. Redirects and challenges skip the handling by attempt and onerror and
    // become the page's own answer. So does the error for too many includes: 65 are served, while
    // 66 give 500 even inside an attempt. A URL with a scheme like ftp fails before any fetch, yet
    // its alt is still tried.
    const Row rows[] = {
        {{"the page takes the status",
          "A\n" + include("/gone") + include("/f"),
          404,
          {},
          {"[2006]: Line 2. Failed fetching fragment \"/gone\".", "[2005]"}},
         Outcome{404, {}, {"[2006]: Line 2. Failed fetching fragment \"http://www.example.com/gone\".", "[2005]"}}},
        {{"through a fragment", include("/outer"), 404}},
        {{"a fragment that does not parse", include("/broken"), 500}},
        {{"alt", "A" + include("/gone", R"(alt="/f")") + "B", 200, "AFB"}},
        {{.name = "alt is not fetched in vain", .page = include("/f", R"(alt="/g")"), .fetched = Urls{"/f"}}},
        {{"alt fails too", include("/gone", R"(alt="/500")"), 500}},
        {{"onerror", "A" + include("/gone", R"(alt="/500" onerror="continue")") + "B", 200, "AB"}},
        {{"an empty URL", include("$(unset)"), 500}},
        {{"an empty URL with alt", include("$(unset)", R"(alt="/f")"), 200, "F"}},
        {{.name = "a scheme other than http and https",
          .page = include("ftp://www.example.com/f"),
          .status = 500,
          .messages = {"[2040]: Invalid url requested 'ftp://www.example.com/f'."},
          .fetched = kNoFetch}},
        {{.name = "such a URL fails as others do",
          .page = include("ftp://www.example.com/f", R"(alt="/g")") + attempt(include("file://www.example.com/f"), "E")
              + include("mailto://www.example.com/f", R"(onerror="continue")"),
          .body = "GE",
          .fetched = Urls{"/g"}}},
        {{"the scheme in capitals", include("HTTP://www.example.com/f"), 500}, Outcome{200, "F"}},
        {{"an unknown method", include("/f", R"(method="PUT")"), 500, {}, {"[xxxx] Invalid method: Line 1"}},
         Outcome{400}},
        {{"no entity", include("/f", R"x(method="post" entity="$(unset)")x"), 500, {}, {"[xxxx] Bad Entity: Line 1"}},
         Outcome{.body = "F", .fetchHas = {"POST /f "}}},
        {{"unknown processing", include("/f", R"(vcx="nosuch")"), 500, {}, {"[2014]: Line 1."}},
         Outcome{500, {}, {"[2039]"}}},
        {{"a redirect is the page's, even in an attempt",
          attempt(include("/moved"), "E"),
          302,
          {},
          {},
          {"Location: /there"}}},
        {{"so is a challenge", include("/locked", R"(onerror="continue")"), 401, {}, {}, {"WWW-Authenticate: Basic"}}},
        {{.name = "under legacy handling a redirect is a failure",
          .page = attempt(include("/moved"), "E"),
          .body = "E",
          .headers = {"!Location"},
          .metadata = legacy}},
        {{"the last include allowed", repeated(include("/f"), 65), 200, repeated("F", 65)}},
        {{"one too many, even in an attempt",
          attempt(repeated(include("/f"), 66), "E"),
          500,
          {},
          {"[2044]", "[2008]: Line 1.", "(INCLUDE LIMIT)"}}},
        {{.name = "a fragment that includes itself",
          .page = include("/self"),
          .status = 500,
          .origin = {{"/self", {include("/self")}}}}},
    };
    expectRowsInAnyOrder(rows, {.origin = origin});
}

// A page sends one Location: the one whose redirect gave the page its status.
TEST_P(Pages, Redirects)
{
    // The two redirects differ in status, Location, cookie and challenge, so that each header in a
    // result shows which fragment it came from. "/outer" redirects only through its own include,
    // which cannot be fetched before "/outer" itself has answered.
    const test::Origin origin = {
        {"/moved", {"M", 302, {"Location: /there", "Set-Cookie: a=1", "WWW-Authenticate: Basic"}}},
        {"/away", {"A", 301, {"Location: /far", "Set-Cookie: b=2", "WWW-Authenticate: Digest"}}},
        {"/locked", {"L", 401, {"WWW-Authenticate: Basic"}}},
        {"/outer", {include("/away")}},
        {"/sends-own", {vars("$set_redirect('/fragment')") + include("/moved")}},
    };
    // Cookies and challenges add up over all fragments, whichever redirect wins; Location alone is
    // exclusive. Rows that include both redirecting fragments therefore expect all four lines.
    const test::Lines both = {"Set-Cookie: a=1", "Set-Cookie: b=2", "WWW-Authenticate: Basic",
                              "WWW-Authenticate: Digest"};
    // Takes its lists by value, so `both` stays as it is for the next row.
    const auto with = [](test::Lines lines, test::Lines more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    // These outcomes hold only while the fragments answer in page order, so the table is served
    // that way alone. In the first row "/moved" answers first and its 302 and "/there" stand; the
    // 301 of "/away" comes too late but still leaves its cookie. In the last row the 401 has
    // already settled the status, so the later redirect gives neither status nor Location.
    const Row inPageOrder[] = {
        {{"of two redirects the first",
          include("/moved") + include("/away"),
          302,
          {},
          {},
          with(both, {"Location: /there", "!Location: /far"})}},
        {{"of a fragment's the one that reached the page first",
          include("/moved") + include("/outer"),
          302,
          {},
          {},
          {"Location: /there", "!Location: /far", "Set-Cookie: b=2"}}},
        {{"a redirect after a challenge has no say",
          include("/locked") + include("/moved"),
          401,
          {},
          {},
          {"!Location", "WWW-Authenticate: Basic", "Set-Cookie: a=1"}}},
    };
    expectRows(inPageOrder, {.origin = origin});

    // Arrival has no say here, because each row has at most one redirect on the level that
    // decides. A redirect set by the page itself beats those of its fragments, and one set by a
    // fragment beats those of the fragments below it. A Location that came with the page from its
    // origin is weaker than either: "/away" replaces it, and turns an origin's 302 into 301.
    const Row inAnyOrder[] = {
        {{"the page's own redirect",
          vars("$set_redirect('/own')") + include("/moved") + include("/away"),
          302,
          {},
          {},
          with(both, {"Location: /own", "!Location: /there", "!Location: /far"})}},
        {{"a fragment's own redirect, not those of its fragments",
          include("/sends-own"),
          302,
          {},
          {},
          {"Location: /fragment", "!Location: /there", "Set-Cookie: a=1"}}},
        {{.name = "a Location that gave no status gives way",
          .page = include("/away"),
          .status = 301,
          .headers = {"Location: /far", "!Location: /page"},
          .pageHeaders = {"Location: /page"}}},
        {{.name = "so does the origin's redirect, whose status the fragment's replaces",
          .page = include("/away"),
          .status = 301,
          .headers = {"Location: /far", "!Location: /page"},
          .pageHeaders = {"Location: /page"},
          .pageStatus = 302}},
    };
    expectRowsInAnyOrder(inAnyOrder, {.origin = origin});

    // The trace lasts to the end of the scope, so it marks failures of the table below and not of
    // the two already served.
    SCOPED_TRACE("answers in reverse");
    // The same page as the first row of `inPageOrder`, with the opposite result: "/away" now
    // answers first, so the page gets 301 and "/far".
    const Row reversed[] = {
        {{"the first to answer",
          include("/moved") + include("/away"),
          301,
          {},
          {},
          with(both, {"Location: /far", "!Location: /there"})}},
    };
    expectRows(reversed, {.origin = origin, .answersInReverse = true});
}

} // namespace
} // namespace pages
