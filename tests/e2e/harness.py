"""A real Apache with the module, a scripted origin behind it and a client, all on loopback.

    class Includes(EdgeTest):
        def test_a_fragment_is_included(self):
            edge = self.edge({"/": page('A<esi:include src="/f"/>B'), "/f": page("F")})
            self.assertPage(edge.get("/"), "AFB")

Run one file by hand, after a build: `cd tests/e2e && python3 -m unittest -v name_test`.
"""

import atexit
import http.client
import os
import re
import shutil
import signal
import socket
import socketserver
import subprocess
import tempfile
import threading
import time
import unittest
from dataclasses import dataclass
from email.message import Message
from pathlib import Path

PROJECT = Path(__file__).resolve().parents[2]
MODULE = Path(os.environ.get("FRAG_MODULE", PROJECT / "build/mod_frag.so"))
APACHE = "/usr/sbin/apache2"
APACHE_MODULES = "/usr/lib/apache2/modules"
LOOPBACK = "127.0.0.1"
PATIENCE = 60  # Seconds after which anything counts as hung.

SECOND_ENGINE = "MetaData vcx-disable-new-esi-proc off\n"


def as_bytes(text):
    return text if isinstance(text, bytes) else text.encode()


def header_pairs(headers):
    return list(headers.items() if isinstance(headers, dict) else headers)


def page(body="", status="200 OK", content_type="text/html", headers=()):
    """The bytes of an origin's answer. `headers` is a dictionary, or a list of pairs for repeated names."""
    body = as_bytes(body)
    fields = [("Content-Type", content_type)] if content_type else []
    fields += [("Content-Length", len(body))] + header_pairs(headers)
    head = f"HTTP/1.0 {status}\r\n" + "".join(f"{name}: {value}\r\n" for name, value in fields) + "\r\n"
    return head.encode("latin-1") + body


def including(src, attributes=""):
    return page(f'[<esi:include src="{src}" {attributes}/>]')


def redirect(location, status="302 Found"):
    return page("moved", status, headers={"Location": location})


def free_port():
    """A port for a server to listen on. It stays bound, so that the system gives it to nobody else meanwhile."""
    holder = socket.socket()
    atexit.register(holder.close)
    holder.bind((LOOPBACK, 0))
    holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    return holder.getsockname()[1]


def wait_until(condition, what):
    deadline = time.monotonic() + PATIENCE
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited in vain until {what}")
        time.sleep(0.02)


def is_listening(port):
    with socket.socket() as probe:
        return probe.connect_ex((LOOPBACK, port)) == 0


@dataclass
class Request:
    """What an origin received."""

    method: str
    target: str
    headers: Message
    body: bytes
    connection: socket.socket


@dataclass
class Response:
    """What a client received."""

    status: int
    reason: str
    headers: Message
    body: bytes

    @property
    def text(self):
        return self.body.decode()


class Origin(socketserver.ThreadingTCPServer):
    """Answers from `routes`, by the whole target or else by its path, and with 404 otherwise.

    A route is the bytes to send, or a function of the Request that returns them; one that writes to
    `request.connection` itself returns None. `tls` is a server's ssl.SSLContext.
    """

    daemon_threads = True
    block_on_close = False
    request_queue_size = 128

    def __init__(self, routes, tls=None):
        super().__init__((LOOPBACK, 0), None)
        self.routes = dict(routes)
        self.requests = []
        self.closing = threading.Event()  # A route that must stay silent waits for this.
        self.tls = tls
        self.port = self.server_address[1]
        self.url = f"{'https' if tls else 'http'}://{LOOPBACK}:{self.port}"
        threading.Thread(target=self.serve_forever, args=(0.02,), daemon=True).start()

    def finish_request(self, connection, _address):
        try:
            connection.settimeout(PATIENCE)
            if self.tls:
                with self.tls.wrap_socket(connection, server_side=True) as secured:
                    self.answer(secured)
            else:
                self.answer(connection)
        except OSError:
            pass  # The module may hang up or refuse the certificate.

    def answer(self, connection):
        with connection.makefile("rb") as stream:
            words = stream.readline().decode("latin-1").split()
            if len(words) < 2:
                return
            headers = http.client.parse_headers(stream)
            body = stream.read(int(headers.get("Content-Length", 0)))
        request = Request(words[0], words[1], headers, body, connection)
        self.requests.append(request)

        route = self.routes.get(request.target, self.routes.get(request.target.split("?")[0]))
        if route is None:
            route = page("not here", "404 Not Found")
        answer = route(request) if callable(route) else route
        if answer:
            connection.sendall(answer)

    def targets(self):
        return [request.target for request in self.requests]

    def stop(self):
        self.closing.set()
        self.shutdown()
        self.server_close()


class Client:
    def __init__(self, port):
        self.port = port

    def request(self, method, target, headers=(), body=None):
        pairs = header_pairs(headers)
        connection = http.client.HTTPConnection(LOOPBACK, self.port, timeout=PATIENCE)
        try:
            has_host = any(name.lower() == "host" for name, _ in pairs)
            connection.putrequest(method, target, skip_host=has_host, skip_accept_encoding=True)
            if body is not None:
                body = as_bytes(body)
                pairs.append(("Content-Length", len(body)))
            for name, value in pairs:
                connection.putheader(name, value)
            connection.endheaders(body)
            answer = connection.getresponse()
            return Response(answer.status, answer.reason, answer.headers, answer.read())
        finally:
            connection.close()

    def get(self, target, headers=()):
        return self.request("GET", target, headers)

    def connect(self):
        return socket.create_connection((LOOPBACK, self.port), timeout=PATIENCE)

    def send(self, raw_request):
        """Sends bytes as they are, and returns all that comes back until the server closes."""
        with self.connect() as connection, connection.makefile("rb") as stream:
            connection.sendall(as_bytes(raw_request))
            return stream.read()


class Apache(Client):
    """An Apache in a server root of its own. With one child, each request meets what the last one left behind.

    `modules` names further stock modules to load; `mpm` replaces prefork.
    """

    FAULTS = re.compile(r"exit signal|Sanitizer|runtime error:|Assertion .* failed|terminate called")

    def __init__(self, directives, tsis_conf=None, children=1, modules=(), mpm="prefork"):
        super().__init__(free_port())
        self.process = None
        self.root = Path(tempfile.mkdtemp(prefix="mod_frag-"))
        self.root.chmod(0o755)
        (self.root / "conf").mkdir()
        (self.root / "logs").mkdir()
        (self.root / "logs").chmod(0o777)
        if tsis_conf is not None:
            (self.root / "conf/tsis.conf").write_text(tsis_conf)
        (self.root / "conf/httpd.conf").write_text(
            self.base_configuration(children, [f"mpm_{mpm}", "authz_core", *modules]) + directives + "\n")

    def base_configuration(self, children, modules):
        lines = [f"LoadModule {name}_module {APACHE_MODULES}/mod_{name}.so" for name in modules]
        lines += [
            f'LoadModule frag_module "{MODULE}"',
            f"Listen {LOOPBACK}:{self.port}",
            "ServerName localhost",
            "User #65534",
            "Group #65534",
            "PidFile logs/httpd.pid",
            "DefaultRuntimeDir logs",
            "ErrorLog logs/error.log",
            "DocumentRoot logs",
            "AllowEncodedSlashes NoDecode",
            "<IfModule mpm_prefork_module>",
            f"StartServers {children}",
            "MinSpareServers 1",
            f"MaxSpareServers {children + 1}",
            f"MaxRequestWorkers {children}",
            "</IfModule>",
        ]
        return "\n".join(lines) + "\n"

    def command(self, *arguments):
        # The server ends with this process, however that ends.
        command = ["setpriv", "--pdeathsig", "TERM"]
        if preload := os.environ.get("FRAG_PRELOAD"):
            command += ["env", f"LD_PRELOAD={preload}", "ASAN_OPTIONS=detect_leaks=0"]
        return command + [APACHE, "-d", str(self.root), "-f", "conf/httpd.conf", *arguments]

    def check_configuration(self):
        """What `apache2 -t` says: "Syntax OK" or the complaint."""
        return subprocess.run(self.command("-t"), capture_output=True, text=True, timeout=PATIENCE).stderr

    def start(self):
        with open(self.root / "logs/error.log", "ab") as log:
            # In a process group of its own: a stopping Apache signals its whole group.
            self.process = subprocess.Popen(self.command("-DFOREGROUND"), stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=log, start_new_session=True)
        wait_until(lambda: self.process.poll() is not None or self.starts() > 0, "Apache starts")
        if self.process.poll() is not None:
            raise RuntimeError("Apache did not start:\n" + self.error_log())
        return self

    def starts(self):
        return self.error_log().count("resuming normal operations")

    def restart_gracefully(self):
        starts = self.starts()
        self.process.send_signal(signal.SIGUSR1)
        wait_until(lambda: self.starts() > starts, "Apache restarts")

    def children(self):
        pid = self.process.pid
        return [int(word) for word in Path(f"/proc/{pid}/task/{pid}/children").read_text().split()]

    def error_log(self):
        """Also holds the module's log."""
        return self.read_log("error.log")

    def debug_log(self):
        return self.read_log("dbg_tsis.log")

    def read_log(self, name):
        path = self.root / "logs" / name
        return path.read_text(errors="replace") if path.exists() else ""

    def stop(self):
        """Ends the server, removes its files, and fails if any process met a fault."""
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(PATIENCE)
        log = self.error_log()
        shutil.rmtree(self.root, ignore_errors=True)
        if fault := self.FAULTS.search(log):
            raise AssertionError("a server process met a fault:\n" + log[max(fault.start() - 500, 0):][:8000])


class EdgeTest(unittest.TestCase):
    """Whatever these methods start is stopped, and checked for faults, when the test ends."""

    maxDiff = None

    def origin(self, routes, **options):
        origin = Origin(routes, **options)
        self.addCleanup(origin.stop)
        return origin

    def apache(self, directives, **options):
        """Configured, not yet started."""
        server = Apache(directives, **options)
        self.addCleanup(server.stop)
        return server

    def edge(self, routes, directives="", **options):
        """A running Apache that passes everything to a new origin, its `origin`."""
        origin = self.origin(routes)
        server = self.apache(f"{directives}\nProxyPass / {origin.url}/", **options).start()
        server.origin = origin
        return server

    def assertPage(self, response, body, status=200):
        self.assertEqual((response.status, response.body), (status, as_bytes(body)))
