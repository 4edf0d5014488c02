"""Where pages and fragments are fetched from."""

import ssl
import subprocess
import tempfile
from pathlib import Path

from harness import EdgeTest, LOOPBACK, SECOND_ENGINE, including, page, redirect


class Routes(EdgeTest):
    def test_fragments_take_the_servers_routes_and_rules(self):
        shop = self.origin({"/shop/": including("$(QUERY_STRING{f})")})
        parts = self.origin({"/parts/f": page("F"), "/parts/a%2fb": page("slash"), "/parts/secret": page("S"),
                             "/parts/http://elsewhere/": page("not unwrapped"), "/../parts/f": page("above")})
        edge = self.apache(f"""
            ProxyPass /shop {shop.url}/never/sent
            ProxyPass /parts/ {parts.url}
            HostHeader inner.example
            <Location /parts/secret>
                Require all denied
            </Location>""").start()

        self.assertPage(edge.get("/shop/?f=/parts/f"), "[F]")
        self.assertEqual(parts.requests[0].headers["Host"], "inner.example")
        self.assertPage(edge.get("/shop/?f=/parts/a%252fb"), "[slash]")
        self.assertPage(edge.get("/shop/?f=/../parts/f"), "[above]")
        self.assertPage(edge.get("/shop/?f=/parts/http://elsewhere/"), "[not unwrapped]")
        self.assertPage(edge.get("/shop/?f=/parts/f%3fx=Host:elsewhere"), "[F]")
        self.assertEqual(edge.get("/shop/?f=/parts/secret").status, 403)
        self.assertEqual(edge.get(f"/shop/?f=http://localhost:{edge.port}/parts/%2573ecret").status, 403)
        self.assertEqual(edge.get("/shop/?f=/error.log").status, 404, "a file of the server's is no fragment")
        self.assertEqual(edge.get("/shopping").status, 404)

    def test_a_path_cannot_name_another_host(self):
        origin, other = self.origin({}), self.origin({})
        edge = self.apache(f"ProxyPass / {origin.url}").start()
        edge.get(f"/@{LOOPBACK}:{other.port}/")
        self.assertEqual((len(origin.requests), other.requests), (1, []))

    def test_an_include_of_another_host_goes_there(self):
        other = self.origin({"/d/f": including("g"), "/d/g": page("G")})
        edge = self.edge({"/": including(f"{other.url}/d/f")})
        self.assertPage(edge.get("/"), "[[G]]")

    def test_fragments_end_in_the_order_of_their_fetches(self):
        routes = {"/": page('<esi:include src="/malformed"/><esi:include src="/gone"/>'), "/malformed": page("<esi:try>")}
        for engine in "", SECOND_ENGINE:
            edge = self.edge(routes, engine)
            self.assertEqual({edge.get("/").status for _ in range(10)}, {500}, "the 404 takes fewer steps, but is later")

    def test_forward_proxying(self):
        site = self.origin({"/d/p": page('<esi:vars>$(REQUEST_PATH)</esi:vars><esi:include src="f"/>'), "/d/f": page("F")})
        edge = self.edge({"/own": page("own")})
        self.assertPage(edge.get(f"{site.url}/d/p?q"), "/d/pF")
        self.assertEqual(site.targets(), ["/d/p?q", "/d/f"])
        self.assertPage(edge.get(f"http://localhost:{edge.port}/own"), "own")
        for url, status in ("gopher://h/", 403), ("http://h:70000/", 400):
            self.assertEqual(edge.get(url, {"Host": "h"}).status, status, url)
        self.assertEqual(edge.request("CONNECT", f"{LOOPBACK}:{site.port}").status, 405)

    def test_beside_the_stock_proxy_modules(self):
        routes = {"/": including("/f"), "/f": page("F")}
        site = self.origin(routes)
        edge = self.edge(routes, f"ProxyRequests on\nAllowCONNECT {site.port}",
                         modules=["proxy", "proxy_http", "proxy_connect"])
        self.assertPage(edge.get("/"), "[F]")
        self.assertPage(edge.get(site.url + "/"), "[F]")
        tunnelled = edge.send(f"CONNECT {LOOPBACK}:{site.port} HTTP/1.0\r\n\r\nGET / HTTP/1.0\r\n\r\n")
        self.assertIn(b"<esi:include", tunnelled)

    def test_virtual_hosts_inherit(self):
        main, own = self.origin({"/main": page("<esi:vars>$(GEO{a})</esi:vars>")}), self.origin({"/own": page("own")})
        edge = self.apache(f"""
            ProxyPass /main {main.url}
            GEO a=main
            <VirtualHost *>
                ServerName plain.example
            </VirtualHost>
            <VirtualHost *>
                ServerName own.example
                ProxyPass / {own.url}
                GEO a=own
            </VirtualHost>""").start()
        self.assertPage(edge.get("/main", {"Host": "plain.example"}), "main")
        self.assertPage(edge.get("/main", {"Host": "own.example"}), "own")
        self.assertPage(edge.get("/own", {"Host": "own.example"}), "own")


class Https(EdgeTest):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        certificate, key = Path(folder.name, "certificate.pem"), Path(folder.name, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                        "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost",
                        "-keyout", key, "-out", certificate], check=True, capture_output=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        self.large = "x" * 300_000
        self.secure = self.origin({"/": including("/f"), "/f": page(self.large)}, tls=context)
        self.url = f"https://localhost:{self.secure.port}"
        self.trust = f"SSLProxyEngine on\nSSLProxyVerify require\nSSLProxyCACertificateFile {certificate}\n"

    def test_an_https_route(self):
        edge = self.apache(f"{self.trust}ProxyPass / {self.url}/", modules=["ssl"]).start()
        self.assertPage(edge.get("/"), f"[{self.large}]")

    def test_https_includes_and_redirects_check_the_name(self):
        edge = self.edge({"/good": including(self.url + "/"), "/moved": redirect(self.url + "/"),
                          "/wrong-name": including(self.secure.url + "/")},
                         self.trust + "ChaseRedirects on", modules=["ssl"])
        self.assertPage(edge.get("/good"), f"[[{self.large}]]")
        self.assertPage(edge.get("/moved"), f"[{self.large}]")
        self.secure.requests.clear()
        self.assertEqual((edge.get("/wrong-name").status, self.secure.requests), (400, []))

    def test_nothing_goes_out_in_the_clear(self):
        plain = self.origin({"/": page("clear")})
        for modules in [], ["ssl"]:
            edge = self.apache(f"ProxyPass / https://{LOOPBACK}:{plain.port}/", modules=modules).start()
            self.assertEqual((edge.get("/").status, plain.requests), (400, []))


class TeamSite(EdgeTest):
    def test_everything_goes_through_the_teamsite_proxy(self):
        teamsite = self.origin({
            "/p%0d": including("/f?x=1"), "/quiet/f": redirect("/moved?y=2"), "/quiet/moved": page("F"),
            "/loop": including("/again"), "/quiet/again": redirect("/again"),
        })
        edge = self.edge({}, f"iwproxyHost {LOOPBACK}\niwproxyPort {teamsite.port}\nSCESuppressionPrefix /quiet")
        self.assertPage(edge.get("/p%0d?q", {"Cookie": "a=1; IWPROXY_PATHTRACK=/old; b=2"}), "[F]")

        self.assertEqual(teamsite.targets(), ["/p%0d?q", "/quiet/f?x=1", "/quiet/moved?y=2"])
        self.assertEqual({request.headers["Host"] for request in teamsite.requests}, {f"{LOOPBACK}:{teamsite.port}"})
        for fetch in teamsite.requests[1:]:
            self.assertEqual(fetch.headers["Referer"], teamsite.url + "/p%0d")
            self.assertEqual(fetch.headers["Cookie"], "a=1;  b=2; IWPROXY_PATHTRACK=/p%0d")
        self.assertEqual(edge.get("/loop").status, 404)
        self.assertEqual(edge.origin.requests, [])
        self.assertIn("All ProxyPass directives are ignored", edge.error_log())
