"""The operator's manual says how to shut out forward proxying and clients' metadata. Its lines are tested as they stand."""

import re

from harness import LOOPBACK, PROJECT, EdgeTest, including, page

MANUAL = (PROJECT / "docs/operating.md").read_text()
RESTRICTIONS = re.search(r"(?s)## Before you expose it.*?```apache\n(.*?)```", MANUAL)[1]


class Restrictions(EdgeTest):
    def restricted(self, routes, directives=""):
        return self.edge(routes, RESTRICTIONS + directives, modules=["headers"])

    def test_only_pages_may_reach_other_hosts(self):
        other = self.origin({"/f": including("/g"), "/g": page("G")})
        edge = self.restricted({"/": including(other.url + "/f")}, """
            <VirtualHost *>
                <LocationMatch .>
                    Require all granted
                </LocationMatch>
            </VirtualHost>""")

        for method, target in [("GET", other.url + "/f"), ("POST", other.url.upper()), ("GET", f"https://{LOOPBACK}:1/")]:
            self.assertEqual(edge.request(method, target).status, 403, target)
        self.assertIn(b"Forbidden", edge.send(f"GET {other.url}/f\r\n"))
        self.assertEqual(other.requests, [])
        self.assertPage(edge.get("/"), "[[G]]")

    def test_a_client_sets_nothing(self):
        routes = {"/": page("<esi:vars>[$(role{is})]</esi:vars>")}
        open_edge, edge = self.edge(routes), self.restricted(routes)
        for header in [("x-ombrix-md-component", '<md name="vcx-debug-all-requests">on</md>'),
                       ("X-Ombrix-Session-Info", "name=role; is=admin"),
                       ("X-Ombrix-Session-Info-Override", "name=role; is=admin")]:
            with self.subTest(header):
                self.assertNotEqual(open_edge.get("/", [header]).text, "[]")
                self.assertPage(edge.get("/", [header, header]), "[]")
