"""Directives, request metadata, the tree cache, debugging and the logs."""

import os
import re
import unittest
from pathlib import Path

from harness import EdgeTest, SECOND_ENGINE, including, page, wait_until

TWO_INCLUDES = {"/": page('<esi:include src="/f"/><esi:include src="/f"/>'), "/f": page("F")}


def metadata(name, value):
    return {"X-Ombrix-MD-Component": f'<md name="{name}">{value}</md>'}


class Configuration(EdgeTest):
    def test_complaints_reach_the_operator(self):
        for directives, complaint in [
            ('GEO ""', "invalid value for $GEO"),
            ("MetaData no-such-name 1", "invalid metadata name"),
            ("VCXProcessing esi include", "VCXProcessing takes three or four arguments, Set VCX Processing type"),
            ("<Location />\nESILogging on\n</Location>", "ESILogging not allowed"),
            ('<IfModule !mod_frag.c>\nError\n</IfModule>\nOmbrizer a "b c" d\nVCXProcessing ZSP include /a/* a', "Syntax OK"),
        ]:
            with self.subTest(directives):
                self.assertIn(complaint, self.apache(directives).check_configuration())

    def test_a_threaded_mpm_is_refused(self):
        with self.assertRaisesRegex(RuntimeError, "load mpm_prefork_module"):
            self.apache("", mpm="event").start()

    def test_the_engine_runs_in_the_children_with_the_configured_workers(self):
        edge = self.edge(TWO_INCLUDES, tsis_conf="[esi]\nnum_async_threads = 2\nnum_sync_threads = 3\n")
        self.assertPage(edge.get("/"), "FF")
        threads = [len(list(Path(f"/proc/{pid}/task").iterdir())) for pid in (edge.process.pid, *edge.children())]
        self.assertEqual(threads, [1, 1 + 2 + 1 + 3])

    def test_a_restart_forgets_teamsite(self):
        edge = self.edge(TWO_INCLUDES, "iwproxyHost 127.0.0.1\niwproxyPort 1")
        self.assertEqual(edge.get("/").status, 400)
        file = edge.root / "conf/httpd.conf"
        file.write_text(file.read_text().replace("iwproxy", "#"))
        edge.restart_gracefully()
        wait_until(lambda: edge.get("/").status == 200, "the old child has gone")
        self.assertPage(edge.get("/"), "FF")


class Metadata(EdgeTest):
    def test_a_requests_metadata_ends_with_it(self):
        edge = self.edge(TWO_INCLUDES, "MetaData vcx-esi-include-limit 1")
        self.assertEqual(edge.get("/").status, 500)
        self.assertPage(edge.get("/", metadata("vcx-esi-include-limit", 2)), "FF")
        self.assertEqual(edge.get("/").status, 500)

    def test_each_fragment_gets_its_own_processor(self):
        markup = '<esi:comment text="c"/>'
        edge = self.edge({
            "/": page("".join(f'<esi:include src="/{name}"/>' for name in ("marked", "plain", "listed", "plain"))),
            "/marked": page("1" + markup, headers={"Edge-Control": "vcx=noop"}),
            "/plain": page("2" + markup), "/listed": page("3" + markup),
        }, "VCXProcessing noop include /listed")
        self.assertPage(edge.get("/"), f"1{markup}23{markup}2")


class TreeCache(EdgeTest):
    def hits(self, edge, *targets):
        """Whether each of these pages was made from a cached tree."""
        for target in targets:
            self.assertEqual(edge.get(target).status, 200)
        words = re.findall(r"REQUEST=.* Features=.;([0-9a-f]+);", edge.debug_log())[-len(targets):]
        return [bool(int(word, 16) & 0x40000) for word in words]

    def test_an_unchanged_page_is_not_parsed_again(self):
        for engine in "", SECOND_ENGINE:
            with self.subTest(engine):
                edge = self.edge({**TWO_INCLUDES, "/other": page("o")}, engine + "CacheParseTrees on")
                self.assertEqual(self.hits(edge, "/", "/", "/?q", "/other", "/"), [False, True, True, False, True])
                edge.origin.routes["/f"] = page("G")
                self.assertPage(edge.get("/"), "GG")
                edge.origin.routes["/"] = including("/f")
                self.assertEqual(self.hits(edge, "/", "/"), [False, True])
                self.assertPage(edge.get("/"), "[G]")

    @unittest.skipIf("FRAG_PRELOAD" in os.environ, "a sanitizer's heap holds on to what is freed")
    def test_no_client_makes_it_outgrow_its_budget(self):
        group = ('<esi:assign name="v{0}" value="{0}"/><esi:choose><esi:when test="$(v{0}) == {0}">'
                 '<esi:vars>[$(v{0})]</esi:vars></esi:when><esi:otherwise>x</esi:otherwise></esi:choose>\n')
        template = page("".join(group.format(n) for n in range(5500)))  # 840 KB, whose tree takes 5 to 10 MB.

        class EveryPath(dict):
            def get(self, _target, _default=None):
                return template

        def resident_kb(pid):
            return int(re.search(r"VmRSS:\s+(\d+)", Path(f"/proc/{pid}/status").read_text())[1])

        variations = {"query": lambda n: (f"/p?q={n}", {}), "host": lambda n: ("/p", {"Host": f"h{n}.test"}),
                      "path": lambda n: (f"/p{n}", {})}
        for engine, variation in [("", "query"), ("", "host"), (SECOND_ENGINE, "path")]:
            with self.subTest(engine=engine, variation=variation):
                edge = self.edge({}, engine + "CacheParseTrees on")
                edge.origin.routes = EveryPath()
                self.assertEqual(self.hits(edge, "/warm", "/warm"), [False, True])
                [child] = edge.children()
                before = resident_kb(child)
                for n in range(60):
                    target, headers = variations[variation](n)
                    self.assertEqual(edge.get(target, headers).status, 200)
                self.assertLess(resident_kb(child) - before, 64 * 1024)
                self.assertEqual(self.hits(edge, "/warm"), [True])

    def test_directives_bound_it(self):
        for directives in "", "CacheParseTrees on\nParseTreeCacheSize 0", "CacheParseTrees on\nParseTreeMaxage -1":
            with self.subTest(directives):
                self.assertEqual(self.hits(self.edge(TWO_INCLUDES, directives), "/", "/"), [False, False])


class Debugging(EdgeTest):
    def test_the_directive_and_the_cookie_show_the_source_but_tell_no_origin(self):
        by_directive = self.edge(TWO_INCLUDES, "ESIDebugging on")
        by_cookie = self.edge(TWO_INCLUDES, tsis_conf="[esi]\ndebug_cookie = sesame\ndebug_marker = hush\n")
        self.assertIn("esi:include", by_directive.get("/").text)
        self.assertIn("esi:include", by_cookie.get("/", {"Cookie": "a=sesame"}).text)
        self.assertPage(by_cookie.get("/", {"Cookie": "a=Twoift-HjrUnvyo"}), "FF")
        for request in by_directive.origin.requests + by_cookie.origin.requests:
            self.assertNotIn("=On", str(request.headers))

    def test_the_module_log_keeps_secrets(self):
        routes = {"/": including("/f", '''setheader="Authorization: $lower('SECRET')"'''), "/f": page("F", headers={"Set-Cookie": "a=secret1"})}
        secrets = {"Cookie": "b=secret2", "Authorization": "Basic secret3"}
        quiet, logging = self.edge(routes), self.edge(routes, "ESILogging on")
        for edge in quiet, logging:
            edge.get("/", secrets)
        self.assertNotIn("ESI", quiet.error_log())

        log = logging.error_log()
        self.assertRegex(log, "(?s)Calling initializeTSI\n.*initializing parse tree cache\n.*ESI initialized\n.*"
                              "The template request uri: / \n.*Got a fragment request\n.*Sending ESI processed response:\n")
        self.assertNotRegex(log, "secret")

    def test_the_module_log_shows_text_that_passes_through(self):
        edge = self.edge({"/a.noop": page("as it is")}, "ESILogging on")
        edge.get("/a.noop")
        self.assertRegex(edge.error_log(), "(?s)the icap_uri is: http://localhost:9090/noop \n"
                                           "Sending noop unprocessed response:\n.*as it is")
