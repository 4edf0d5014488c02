"""URL rewriting, NOOP, the health check and the parcel, each by the ways that lead to it."""

from harness import SECOND_ENGINE, EdgeTest, page

HEALTH_PAGE = "<HTML><HEAD><TITLE>Response</TITLE></HEAD><BODY>Corvomon Response</BODY></HTML>\r\n"
LINKS = '<a href="a"><img src="../i.png">'
TEMPLATE = "<esi:vars>$(QUERY_STRING{p})</esi:vars>"


def rule(tags, regex, kind="include", scope="url"):
    return f"""'type="{kind}" scope="{scope}" tags="{tags}" regex="{regex}"'"""


def steered(body, processors):
    return page(body, headers={"Edge-Control": f"vcx={processors}"})


def metadata(name, value, attributes=""):
    return {"X-Ombrix-MD-Component": f'<md name="{name}"{attributes}>{value}</md>'}


class Rewriting(EdgeTest):
    RULES = f"""
        MetaData vcx-ombrizer-tag-filter {rule("a/href", "#.+#server-$0#", scope="attr")}
        MetaData vcx-ombrizer-tag-filter {rule("img/src", "#.+#never#", scope="attr")}
        Ombrizer pictures {rule("img/src", "#/private/#", kind="exclude")}
        Ombrizer pictures {rule("img/src", "#^http://[^/]+/#http://cdn/#")}
        VCXProcessing ombrizer include /shop/* pictures
    """
    BY_SERVER = '<a href="server-a"><img src="../i.png">'
    BY_SET = '<a href="a"><img src="http://cdn/shop/i.png">'

    def test_rules_come_from_the_client_the_set_or_the_server(self):
        edge = self.edge({
            "/shop/tea/": page(LINKS),
            "/shop/private/tea/": page(LINKS),
            "/shop/steered": steered(LINKS, "ombrizer"),
            "/ombrizer/page": page(LINKS),
        }, self.RULES)
        own_rule = metadata("vcx-ombrizer-tag-filter", "#a#own#", ' type="include" scope="attr" tags="a/href"')

        self.assertPage(edge.get("/shop/tea/", own_rule), '<a href="own"><img src="http://cdn/shop/i.png">')
        self.assertPage(edge.get("/shop/tea/"), self.BY_SET)
        self.assertPage(edge.get("/shop/private/tea/"), LINKS)
        self.assertPage(edge.get("/shop/steered"), self.BY_SERVER)
        self.assertPage(edge.get("/ombrizer/page"), self.BY_SERVER)

    def test_fragments_and_assembled_pages_are_rewritten(self):
        routes = {
            "/two": page('<esi:include src="/shop/tea/"/>|<esi:include src="/ombrizer/part"/>'),
            "/chained": steered('<esi:include src="/plain"/>', "esi->ombrizer"),
            **{path: page(LINKS) for path in ("/shop/tea/", "/ombrizer/part", "/plain")},
        }
        for engine in ("", SECOND_ENGINE):
            with self.subTest(engine=engine):
                edge = self.edge(routes, self.RULES + engine)
                self.assertPage(edge.get("/two"), self.BY_SET + "|" + self.BY_SERVER)
                self.assertPage(edge.get("/chained"), self.BY_SERVER)


class SmallProcessors(EdgeTest):
    def test_noop_leaves_a_page_and_a_fragment_alone(self):
        edge = self.edge({"/raw": steered(TEMPLATE, "noop"), "/": page(TEMPLATE + '<esi:include src="/raw"/>')})
        self.assertPage(edge.get("/raw"), TEMPLATE)
        self.assertPage(edge.get("/?p=x"), "x" + TEMPLATE)

    def test_an_unknown_chain_is_a_health_check(self):
        edge = self.edge({"/corvomon-check": page("ordinary"), "/typo": steered("", "esi->ombriser")})
        self.assertPage(edge.get("/corvomon-check", metadata("vcx-full", "health")), HEALTH_PAGE)
        self.assertPage(edge.get("/corvomon-check"), "ordinary")
        self.assertPage(edge.get("/typo"), HEALTH_PAGE)
        self.assertIn("esi->ombriser", edge.debug_log())

    def test_a_parcel_describes_a_download(self):
        files = self.origin({"/big.zip": b"HTTP/1.0 200 OK\r\nContent-Type: application/zip\r\n"
                                         b"Content-Length: 5000000000\r\n\r\n"})
        marked = "A<tsi:zps/>B"
        edge = self.edge({"/zps/offer": page(marked), "/listed": page(marked), "/steered": steered(marked, "zps->")},
                         "VCXProcessing zsp include /listed",
                         tsis_conf="[zps]\nhost_id = 10.0.0.1\nnamespace_host = parcels.example\n")
        allowed = metadata("vcx-allow-zps", "on")
        query = "?url=" + files.url.removeprefix("http://") + "/big.zip"

        self.assertEqual(edge.get("/zps/offer" + query).status, 400)
        for path in ("/zps/offer", "/listed", "/steered"):
            self.assertRegex(edge.get(path + query, allowed).text,
                             r'^A<parcel xmlns="parcels.example/zonal_parcel_service" id ="\{0100000a\d{13}\}">\n'
                             f'\t<download url="{files.url}/big.zip" size="5000000000"/>\n</parcel>B$')
        self.assertEqual([request.method for request in files.requests], ["HEAD"] * 3)
        self.assertIn('size="0"', edge.get(f"/listed{query}.gone", allowed).text)
        self.assertEqual(edge.get(f"/listed{query}%0D%0AX:y", allowed).status, 400)
