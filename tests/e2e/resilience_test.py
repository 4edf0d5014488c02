"""Origins and clients that misbehave, and a server that is restarted and stopped under them."""

import http.client
import socket
import struct
import threading
import time
from concurrent.futures import ThreadPoolExecutor

from harness import EdgeTest, LOOPBACK, PATIENCE, including, page, wait_until

HEALTHY = {"/ok": including("/f"), "/f": page("F")}
HTML = b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
IMAGE = b"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
CHUNKED = b"Transfer-Encoding: chunked\r\n\r\n"


def reset(connection):
    connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    socket.close(connection.detach())


def stalls_after(beginning):
    def route(request):
        request.connection.sendall(beginning)
        while request.connection.recv(1000):
            pass
    return route


def resets_after(beginning):
    def route(request):
        request.connection.sendall(beginning)
        time.sleep(0.1)
        reset(request.connection)
    return route


def repeats(beginning, piece, pause=0.0):
    def route(request):
        request.connection.sendall(beginning)
        while True:
            request.connection.sendall(piece)
            time.sleep(pause)
    return route


class HostileOrigins(EdgeTest):
    def check(self, cases, directives=""):
        """Each case fails as a page and as a fragment, and the same child then serves a good page."""
        routes = {f"/{name}": route for name, (route, _) in cases.items()}
        edge = self.edge({**HEALTHY, **routes, "/including": including("/$(QUERY_STRING{f})")}, directives)
        edge.get("/ok")
        child = edge.children()
        for name, (_, status) in cases.items():
            with self.subTest(name):
                self.assertEqual(edge.get(f"/{name}").status, status)
                self.assertEqual(edge.get(f"/including?f={name}").status, status)
                self.assertPage(edge.get("/ok"), "[F]")
        self.assertEqual(edge.children(), child)

    def test_nonsense(self):
        self.check({
            "empty": (b"", 400),
            "reset": (resets_after(b""), 400),
            "other-version": (b"HTTP/2.0 200 OK\r\n\r\n", 400),
            "long-status-line": (b"HTTP/1.0 200 " + b"x" * 9000 + b"\r\n\r\n", 400),
            "status-zero": (b"HTTP/1.0 000 x\r\n\r\n", 502),
            "cut-head": (HTML, 502),
            "endless-head": (repeats(HTML, b"X: y\r\n" * 1000), 502),
            "short-body": (HTML + b"Content-Length: 9\r\n\r\nshort", 502),
            "long-body": (HTML + b"Content-Length: 2\r\n\r\nlong", 502),
            "reset-body": (resets_after(HTML + b"\r\nsome"), 502),
            "no-last-chunk": (HTML + CHUNKED + b"1\r\nx\r\n", 502),
            "bad-chunk": (HTML + CHUNKED + b"fffffffffffffffff\r\n", 502),
            "endless-body": (repeats(HTML + b"\r\n", b"x" * 1_000_000), 502),
        })

    def test_silence(self):
        self.check({
            "silent": (stalls_after(b""), 400),
            "dripping-head": (repeats(HTML, b"x", 0.2), 502),
            "stalled-body": (stalls_after(HTML + b"\r\nsome"), 502),
        }, "Timeout 3")

    def test_an_origin_that_is_down(self):
        edge = self.edge({"/": including(f"http://{LOOPBACK}:1/", 'alt="/f"'), **HEALTHY},
                         f"ProxyPass /down http://{LOOPBACK}:1/")
        response = edge.get("/down")
        self.assertEqual((response.status, response.reason), (400, "Proxy Error"))
        self.assertIn("Could not connect to remote machine: Connection refused", response.text)
        self.assertPage(edge.get("/"), "[F]")

    def test_faults_that_do_not_fail_the_page(self):
        edge = self.edge({"/open": stalls_after(page("whole")), "/malformed": HTML + b"no colon\r\n\r\n<esi:x>",
                          "/coded": page("x", headers={"Content-Encoding": "gzip"}), "/": including("/coded", 'alt="/f"'),
                          **HEALTHY})
        self.assertPage(edge.get("/open"), "whole")
        self.assertPage(edge.get("/malformed"), "<esi:x>")
        self.assertIn("proxy: Bad HTTP/1.1 header returned by /malformed (GET)", edge.error_log())
        self.assertPage(edge.get("/"), "[F]")

    def test_a_client_can_tell_that_a_download_broke_off(self):
        edge = self.edge({"/length": IMAGE + b"Content-Length: 9\r\n\r\nshort", "/chunks": IMAGE + CHUNKED + b"1\r\nx\r\n"})
        for path in "/length", "/chunks":
            with self.subTest(path), self.assertRaises(http.client.IncompleteRead):
                edge.get(path)
        with self.assertRaises(ConnectionResetError):
            edge.send("GET /chunks HTTP/1.0\r\n\r\n")


class HostileClients(EdgeTest):
    def test_hanging_up_leaves_the_child_fit(self):
        gone = threading.Event()
        edge = self.edge({**HEALTHY, "/slow": including("/held"), "/held": lambda _: gone.wait(PATIENCE) and page("x" * 900_000),
                          "/stream": repeats(IMAGE + b"\r\n", b"x" * 10_000)})
        edge.get("/ok")
        child = edge.children()

        client = edge.connect()
        client.sendall(b"GET /slow HTTP/1.0\r\n\r\n")
        wait_until(lambda: "/held" in edge.origin.targets(), "the fragment is asked for")
        reset(client)
        gone.set()
        with edge.connect() as client:
            client.sendall(b"GET /stream HTTP/1.0\r\n\r\n")
            self.assertTrue(client.recv(1), "an endless body is passed on as it arrives")
        with edge.connect() as client:
            client.sendall(b"POST /half HTTP/1.0\r\nContent-Length: 9\r\n\r\nhalf")

        self.assertPage(edge.get("/ok"), "[F]")
        self.assertNotIn("/half", edge.origin.targets())
        self.assertEqual(edge.children(), child)


class Lifecycle(EdgeTest):
    def test_a_page_in_progress_outlasts_a_graceful_restart(self):
        restarted = threading.Event()
        edge = self.edge({"/": including("/held"), "/held": lambda _: restarted.wait(PATIENCE) and page("F")}, children=2)
        with ThreadPoolExecutor() as pool:
            response = pool.submit(edge.get, "/")
            wait_until(lambda: "/held" in edge.origin.targets(), "the fragment is asked for")
            edge.restart_gracefully()
            restarted.set()
            self.assertPage(response.result(), "[F]")

    def test_restarts_and_a_stop_under_load(self):
        busy = '<esi:foreach collection="[1..50]">$(item)</esi:foreach>'
        edge = self.edge({"/": page('<esi:include src="/f"/>' * 5), "/f": page(busy)},
                         "CacheParseTrees on\nMaxConnectionsPerChild 20", children=4)
        expected = "".join(map(str, range(1, 51))) * 5
        served = []
        stopping = threading.Event()

        def load():
            try:
                while True:
                    self.assertPage(edge.get("/"), expected)
                    served.append(1)
            except (OSError, http.client.HTTPException):
                if not stopping.is_set():
                    raise

        with ThreadPoolExecutor(4) as pool:
            clients = [pool.submit(load) for _ in range(4)]
            try:
                for _ in range(3):
                    goal = len(served) + 30
                    wait_until(lambda: len(served) > goal or any(client.done() for client in clients), "pages are served")
                    edge.restart_gracefully()
            finally:
                stopping.set()
                edge.process.terminate()
            for client in clients:
                client.result()
        edge.process.wait(PATIENCE)
        self.assertNotIn("sending a SIGKILL", edge.error_log())
