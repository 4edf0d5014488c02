"""./run.sh as a user meets it, with the shipped configuration and the example shop."""

import os
import signal
import socket
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import LOOPBACK, MODULE, PATIENCE, PROJECT, Client, EdgeTest, free_port, is_listening, page


@unittest.skipIf("FRAG_PRELOAD" in os.environ, "the script preloads no sanitizer")
class RunScript(EdgeTest):
    def run_script(self, *arguments):
        client = Client(free_port())
        folder = tempfile.TemporaryDirectory(prefix="with a blank ")
        self.addCleanup(folder.cleanup)
        project = Path(folder.name, "project")
        project.symlink_to(PROJECT)
        module = Path(folder.name, "mod_frag.so")
        module.symlink_to(MODULE)
        # A test run in the background ignores Ctrl-C, and the script would inherit that.
        command = ["env", "--default-signal=INT", f"FRAG_MODULE={module}", project / "run.sh"]
        script = subprocess.Popen([*command, "--port", str(client.port), *arguments], text=True,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.addCleanup(script.communicate, timeout=PATIENCE)
        self.addCleanup(script.terminate)
        said = []
        for line in script.stdout:
            if line == f"Open http://{LOOPBACK}:{client.port}/\n":
                return script, client
            said.append(line)
        self.fail("".join(said))

    def test_the_shop_is_assembled(self):
        _, shop = self.run_script()
        front = shop.get("/?roast=light&name=%3Cb%3E")
        self.assertEqual(front.status, 200)
        for text in ["<h1>Fresh from the roaster</h1>", "Welcome back, &lt;b&gt;", "Highland Washed", "$18.05",
                     "coffee break", "delivery in Wellington", "Assembled at the edge"]:
            self.assertIn(text, front.text)
        for text in ["esi:", "Harbour Blend", "origin directly"]:
            self.assertNotIn(text, front.text)
        self.assertIn('href="/?roast=light"', shop.get("/journal.html").text)
        self.assertRegex(shop.get("/brewing.xml?cups=3").text, r"(?s)Wharf Street Coffee.*Espresso</td>\s*<td>54.0 g")
        for name in ["shop.css", "bag.svg"]:
            self.assertPage(shop.get("/" + name), (PROJECT / "examples/site" / name).read_bytes())

    def test_it_fronts_another_server_until_interrupted(self):
        origin = self.origin({"/a%2fb": page('A<esi:include src="/f"/>B'), "/f": page("F")})
        script, edge = self.run_script("--origin", origin.url)
        self.assertPage(edge.get("/a%2fb"), "AFB")
        script.send_signal(signal.SIGINT)
        self.assertEqual(script.wait(PATIENCE), 0)
        self.assertFalse(is_listening(edge.port))

    def test_a_mistake_gives_one_line(self):
        with socket.create_server((LOOPBACK, 0)) as taken:
            for arguments, complaint in [
                (["--port", str(taken.getsockname()[1])], "is in use"),
                (["--port", "70000"], "--port must be"),
                (["--origin", "example.com"], "--origin must"),
                (["--origin"], "--origin needs"),
                (["--fast"], "unknown argument"),
            ]:
                with self.subTest(arguments):
                    result = subprocess.run([PROJECT / "run.sh", *arguments], capture_output=True, text=True,
                                            timeout=PATIENCE)
                    self.assertEqual((result.returncode, result.stderr.count("\n")), (1, 1))
                    self.assertIn(complaint, result.stderr)
