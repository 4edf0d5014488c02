"""XML pages through real Apache: what needs the module, the real network or a child that must survive."""

from harness import EdgeTest, page

INSTRUCTION = '<?xml-stylesheet type="text/xsl" href="/xsl/main.xsl"?>'


def xml(text):
    return page(text, content_type="text/xml")


def stylesheet(body, top="", namespace="http://ombrix.example/xslt/1.0"):
    return xml(f"""<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:o="{namespace}">
        {top}<xsl:output method="text" media-type="text/plain"/>
        <xsl:template match="/">{body}</xsl:template></xsl:stylesheet>""")


def value_of(expression):
    return f'<xsl:value-of select="{expression}"/>'


class Transformations(EdgeTest):
    SITE = {
        "/pages/a.xml": xml(f'<!DOCTYPE d SYSTEM "d.dtd">{INSTRUCTION}<d><w>Zebra</w><w>&fruit;</w></d>'),
        "/pages/d.dtd": page('<!ENTITY fruit "&#228;pple">', content_type="application/xml-dtd"),
        "/xsl/main.xsl": stylesheet(
            '<xsl:apply-templates select="//w"><xsl:sort/></xsl:apply-templates>'
            + value_of("document('rates.xml')//*[@id = o:query-string('id')]"),
            top='<xsl:import href="words.xsl"/>'),
        "/xsl/words.xsl": stylesheet("", top='<xsl:template match="w"><xsl:value-of select="."/>,</xsl:template>'),
        "/xsl/rates.xml": xml('<rates><r id="1">one</r><r id="2">two</r></rates>'),
        "/shell.html": page('[<esi:include src="/pages/a.xml"/>]'),
    }

    def test_a_page_is_transformed_with_all_that_it_names(self):
        edge = self.edge(self.SITE)
        answer = edge.get("/pages/a.xml?id=2")
        self.assertPage(answer, "äpple,Zebra,two")
        self.assertEqual(answer.headers.get_all("Content-Type"), ["text/plain"])
        self.assertPage(edge.get("/shell.html?id=1"), "[äpple,Zebra,one]")
        self.assertEqual(edge.request("HEAD", "/pages/a.xml").status, 200)

    def test_a_cached_stylesheet_needs_no_imports(self):
        edge = self.edge(self.SITE, "CacheParseTrees on")
        self.assertPage(edge.get("/pages/a.xml?id=1"), "äpple,Zebra,one")
        self.assertPage(edge.get("/pages/a.xml?id=2"), "äpple,Zebra,two")
        self.assertEqual(edge.origin.targets().count("/xsl/words.xsl"), 1)

    def test_a_cached_stylesheet_keeps_the_imports_of_its_own_host(self):
        edge = self.edge(self.SITE, "CacheParseTrees on")
        words, bracketed = self.SITE["/xsl/words.xsl"], stylesheet(
            "", top='<xsl:template match="w">[<xsl:value-of select="."/>]</xsl:template>')
        edge.origin.routes["/xsl/words.xsl"] = lambda request: bracketed if request.headers["Host"] == "b.test" else words
        for _ in range(2):
            self.assertPage(edge.get("/pages/a.xml?id=1", {"Host": "a.test"}), "äpple,Zebra,one")
            self.assertPage(edge.get("/pages/a.xml?id=1", {"Host": "b.test"}), "[äpple][Zebra]one")

    def test_the_namespace_of_the_functions_is_a_setting(self):
        edge = self.edge({
            "/pages/a.xml": xml(INSTRUCTION + "<d/>"),
            "/xsl/main.xsl": stylesheet(value_of("o:query-string('a')"), namespace="http://shop.test/xslt/1.0"),
        }, tsis_conf="[xslt]\nnamespace_host = shop.test\n")
        self.assertPage(edge.get("/pages/a.xml?a=b"), "b")

    def test_the_child_survives(self):
        entities = "".join(f'<!ENTITY a{n + 1} "{f"&a{n};" * 10}">' for n in range(9))
        sheets = {
            "loop": stylesheet("", top='<xsl:import href="loop.xsl"/>'),
            "recursion": stylesheet('<xsl:apply-templates select="."/>'),
            "runaway": stylesheet(value_of("count(//a[count(//a[count(//a)])])")),
            "fault": stylesheet(value_of("d/namespace::o:*")),
            "number": stylesheet(value_of("string-length(-o:query-string('n'))")),
        }
        routes = {"/malformed.xml": xml("<d>"), "/bomb.xml": xml(f'<!DOCTYPE d [<!ENTITY a0 "x">{entities}]><d>&a9;</d>')}
        for name, sheet in sheets.items():
            routes[f"/{name}.xsl"] = sheet
            routes[f"/{name}.xml"] = xml(f'<?xml-stylesheet href="{name}.xsl"?><d>{"<a/>" * 5000}</d>')
        edge = self.edge(routes, "MetaData vcx-max-esi-time-limit 1000")

        self.assertPage(edge.get("/number.xml?n=2" + "0" * 120), "122")
        children = edge.children()
        for name in ["malformed", "bomb", "loop", "recursion", "runaway", "fault"]:
            with self.subTest(name):
                self.assertEqual(edge.get(f"/{name}.xml").status, 500)
        self.assertPage(edge.get("/number.xml?n=2"), "2")
        self.assertEqual(edge.children(), children)
