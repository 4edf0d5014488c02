"""What reaches the origin, and what of its answer reaches the client."""

import gzip

from harness import EdgeTest, LOOPBACK, SECOND_ENGINE, including, page, redirect

MARKUP = "<esi:vars>$(REQUEST_METHOD)</esi:vars>"


class Requests(EdgeTest):
    def test_the_origin_gets_the_clients_request_with_our_headers(self):
        edge = self.edge({"/a%20b": page("<esi:vars>$(HTTP_ACCEPT_ENCODING{gzip})|$(GEO{city})|$(REMOTE_ADDR)</esi:vars>")},
                         "Accept-Esi 1.0\nSurrogateHeader Surrogate-Capability ESI/1.0\nGEO city=OSLO\nESIDebugging off")
        dropped = {"If-Modified-Since": "x", "If-None-Match": "x", "Proxy-Authorization": "x", "X-Hop": "x",
                   "Connection": "close, X-Hop", "Content-Type": "x/y", "Accept-Encoding": "gzip"}
        response = edge.get("/a%20b?q=%2f", {"Host": "shop.example", "X-Kept": "1", **dropped})

        self.assertRegex(response.text, rf"^[^|]+\|OSLO\|{LOOPBACK}$")
        sent = edge.origin.requests[0]
        self.assertEqual(sent.target, "/a%20b?q=%2f")
        self.assertEqual(sent.headers.items(), [("Host", "shop.example"), ("X-Kept", "1"), ("Accept-Esi", "1.0"),
                                                ("Surrogate-Capability", 'ombr="ESI/1.0"')])

    def test_a_body_reaches_the_origin_and_the_page(self):
        edge = self.edge({"/": page("<esi:vars>$(POST{b})</esi:vars>")})
        form = {"Content-Type": "application/x-www-form-urlencoded"}
        body = "a=" + "x" * 300_000 + "&b=2"
        self.assertPage(edge.request("POST", "/", form, body), "2")
        self.assertEqual(edge.origin.requests[0].body.decode(), body)

        for header, status in ("Transfer-Encoding: chunked", b" 411 "), ("Content-Length: 70000000", b" 413 "):
            self.assertIn(status, edge.send(f"POST / HTTP/1.1\r\nHost: h\r\n{header}\r\n\r\n0\r\n\r\n")[:20])

    def test_old_clients(self):
        edge = self.edge({"/": including("/f"), "/f": page("F")})
        self.assertTrue(edge.send("GET / HTTP/1.0\r\n\r\n").endswith(b"\r\n\r\n[F]"))
        self.assertEqual(edge.origin.requests[0].headers["Host"], f"{LOOPBACK}:{edge.origin.port}")
        self.assertEqual(edge.send("GET /\r\n"), b"[F]")

    def test_trace_counts_its_hops(self):
        edge = self.edge({"/": page("origin", content_type="message/http")})
        self.assertPage(edge.request("TRACE", "/", {"Max-Forwards": "3"}), "origin")
        self.assertEqual(edge.origin.requests[0].headers["Max-Forwards"], "2")
        self.assertIn("TRACE / HTTP/1.1", edge.request("TRACE", "/", {"Max-Forwards": "0"}).text)
        self.assertEqual(self.edge({}, "TraceEnable off").request("TRACE", "/").status, 405)


class Responses(EdgeTest):
    def test_what_is_processed(self):
        control = {"Edge-Control": "max-age=1"}
        cases = {
            "/css": (page(MARKUP, content_type="TEXT/css"), 200, "GET"),
            "/image": (page(MARKUP, content_type="image/png"), 200, MARKUP),
            "/untyped": (page(MARKUP, content_type=None), 200, MARKUP),
            "/marked-image": (page(MARKUP, content_type="image/png", headers=control), 200, "GET"),
            "/missing": (page(MARKUP, "404 Not Found"), 404, MARKUP),
            "/marked-missing": (page(MARKUP, "404 Not Found", headers=control), 404, "GET"),
            "/empty": (page("", "204 No Content", headers=control), 204, ""),
            "/odd-status": (page(MARKUP, "799 Odd"), 799, MARKUP),
            "/noodles": (page(MARKUP), 200, MARKUP),
            "/listed/x": (page(MARKUP), 200, MARKUP),
            "/listed/esi": (page(MARKUP, headers={"Edge-Control": "vcx=esi"}), 200, "GET"),
            "/chain": (page(MARKUP, headers={"Edge-Control": "vcx=noop->esi"}), 200, MARKUP),
            "/query?x=.noop": (page(MARKUP), 200, "GET"),
            "/coded": (page(MARKUP, headers={"Content-Encoding": "br"}), 200, MARKUP),
            "/ancient": (b"no status line\n" + MARKUP.encode(), 200, "no status line\n" + MARKUP),
        }
        edge = self.edge({path: case[0] for path, case in cases.items()}, "VCXProcessing noop include /listed/*")
        for path, (_, status, body) in cases.items():
            with self.subTest(path):
                self.assertPage(edge.get(path), body, status)

    def test_a_kind_that_is_not_allowed_gets_the_error_page(self):
        response = self.edge({"/vqs/x": page("x")}).get("/vqs/x")
        self.assertEqual((response.status, response.headers["Server"]), (400, "mod_frag/1.0"))
        self.assertIn("<H1>400 Bad Request</H1>", response.text)

    def test_an_error_document_from_the_origin_keeps_the_errors_status(self):
        edge = self.edge({"/empty": b"", "/sorry": including("/f"), "/f": page("F")}, "ErrorDocument 400 /sorry")
        self.assertPage(edge.get("/empty"), "[F]", 400)

    def test_headers(self):
        long_value = "v" * 20_000
        headers = [("Server", "origin"), ("Set-Cookie", "a=1"), ("Set-Cookie", "b=2"), ("X-Long", long_value),
                   ("Expires", "Sunday, 06-Nov-94 08:49:37 GMT"), ("Edge-Control-Not", "kept"), ("via", "cut"),
                   ("X-Ombrix-Geolens", "cut"), ("Connection", "X-Hop"), ("X-Hop", "cut"), ("Bad Name", "cut")]
        edge = self.edge({"/page": page("x", headers=headers), "/image": page("x", "200 OK", "image/png", headers)})
        for path in "/page", "/image":
            with self.subTest(path):
                got = edge.get(path).headers
                self.assertEqual(got.get_all("Set-Cookie"), ["a=1", "b=2"])
                self.assertEqual([got["Server"], got["X-Long"], got["Expires"], got["Edge-Control-Not"]],
                                 ["origin", long_value, "Sun, 06 Nov 1994 08:49:37 GMT", "kept"])
                self.assertRegex(got["ZRS-Version"], "^mod_frag 5.3.1.0 ")
                self.assertNotIn("cut", got.values())
                self.assertEqual([got["Edge-Control"], got["X-Ombrix-TSIS-Flitload"]], [None, None])

    def test_head_has_a_length_only_when_it_is_known(self):
        edge = self.edge({"/page": page(MARKUP), "/image": page("12345", content_type="image/png")})
        for path, length in ("/page", b""), ("/image", b"Content-Length: 5"):
            answer = edge.send(f"HEAD {path} HTTP/1.0\r\n\r\n")
            self.assertTrue(answer.startswith(b"HTTP/1.1 200") and answer.endswith(b"\r\n\r\n"), answer)
            self.assertEqual(b"".join(line for line in answer.split(b"\r\n") if b"Length" in line), length)

    def test_a_range_of_a_template_gives_the_whole_page(self):
        def ranged(content_type, partial_type=None):
            return lambda request: (page(MARKUP[:5], "206 Partial Content", partial_type or content_type)
                                    if request.headers["Range"] else page(MARKUP, content_type=content_type))

        edge = self.edge({"/page": ranged("text/html"), "/several": ranged("text/html", "multipart/byteranges"),
                          "/video": ranged("video/mp4")})
        wanted = {"Range": "bytes=0-1"}
        self.assertPage(edge.get("/page", wanted), "GET")
        self.assertPage(edge.get("/several", wanted), "GET")
        self.assertPage(edge.get("/video", wanted), MARKUP[:5], 206)

    def test_chunks_and_interim_answers_are_undone(self):
        def chunked(content_type):
            return (f"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Type: {content_type}\r\n"
                    f"Transfer-Encoding: chunked\r\n\r\n5;x=y\r\n{MARKUP[:5]}\r\n{len(MARKUP) - 5:x}\r\n{MARKUP[5:]}\r\n"
                    "0\r\nTrailer: t\r\n\r\n").encode()

        edge = self.edge({"/page": chunked("text/html"), "/image": chunked("image/png"), "/": including("/page")})
        self.assertPage(edge.get("/"), "[GET]")
        self.assertPage(edge.get("/image"), MARKUP)

    def test_compression_is_apaches(self):
        edge = self.edge({"/": including("/f"), "/f": page("F" * 999)}, "AddOutputFilterByType DEFLATE text/html",
                         modules=["filter", "deflate"])
        self.assertEqual(gzip.decompress(edge.get("/", {"Accept-Encoding": "gzip"}).body), b"[" + b"F" * 999 + b"]")
        self.assertEqual([request.headers["Accept-Encoding"] for request in edge.origin.requests], [None, None])


class Redirects(EdgeTest):
    def test_they_are_passed_on_unless_chased(self):
        edge = self.edge({"/": redirect("/new")})
        self.assertEqual(edge.get("/").headers["Location"], "/new")

    def test_a_page_sends_one_location_and_every_cookie(self):
        # The Location of the redirect that gave the page its status: a fragment's replaces the origin's.
        routes = {
            "/two": page('<esi:include src="/a"/><esi:include src="/b"/>'),
            "/moved": page('<esi:include src="/a"/>', "301 Moved Permanently",
                           headers={"Location": "/own", "Edge-Control": "max-age=1"}),
            "/a": page("a", "302 Found", headers=[("Location", "/to-a"), ("Set-Cookie", "a=1")]),
            "/b": page("b", "301 Moved Permanently", headers=[("Location", "/to-b"), ("Set-Cookie", "b=2")]),
        }
        for engine in "", SECOND_ENGINE:
            edge = self.edge(routes, engine)
            for path, location, cookies in ("/two", "/to-a", ["a=1", "b=2"]), ("/moved", "/to-a", ["a=1"]):
                with self.subTest(path, engine=engine):
                    got = edge.get(path)
                    self.assertEqual(got.status, 302)
                    self.assertEqual(got.headers.get_all("Location"), [location])
                    self.assertEqual(got.headers.get_all("Set-Cookie"), cookies)

    def test_chasing(self):
        other = self.origin({"/dir/new": including("f"), "/dir/f": page("other")})
        edge = self.edge({
            "/away": redirect(f"{other.url}/dir/new#top", "301 Moved Permanently"),
            "/a/two": redirect("../one?u=http://x/ y"), "/one": redirect("/end"), "/end": page(MARKUP),
            "/three": redirect("/a/two"), "/ftp": redirect("ftp://h/"), "/see-other": redirect("/end", "303 See Other"),
            "/dead": redirect(f"http://{LOOPBACK}:1/"),
            "/fragment": including("/a/two"), "/endless-fragment": including("/three"),
            "/moved-fragments": page('<esi:include src="/away"/><esi:include src="/b"/>'),
            "/b": redirect("/b/"), "/b/": including("f"), "/b/f": page("beside"),
        }, "ChaseRedirects on\nMaxRedirectCount 2")

        self.assertPage(edge.get("/away"), "[other]")
        self.assertEqual(other.requests[0].headers["Host"], f"{LOOPBACK}:{other.port}")
        self.assertPage(edge.get("/a/two"), "GET")
        self.assertIn("/one?u=http://x/%20y", edge.origin.targets())
        self.assertPage(edge.get("/fragment"), "[GET]")
        self.assertPage(edge.get("/moved-fragments"), "[other][beside]")
        exhausted = edge.get("/three")
        self.assertEqual((exhausted.status, exhausted.reason), (404, "Not found"))
        for path, status in ("/ftp", 302), ("/see-other", 303), ("/dead", 400), ("/endless-fragment", 404):
            self.assertEqual(edge.get(path).status, status, path)
        self.assertEqual(edge.request("POST", "/one", body="").status, 302)
