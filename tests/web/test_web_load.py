"""How the web page loads, in headless Chromium: what a first visit
downloads and shows while it does, the fonts cut down to the program's
characters, the game starting offline after a first visit and taking a new
version when one is served, the manifest, the icons and the compressed files.

    python3 tests/web/test_web_load.py [SITE_DIR [BOMP]]    (defaults build-web/ and build/bomp)

Each test serves the site on an origin of its own, so that every first visit
is one."""
import base64
import gzip
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import cdp  # noqa: E402
import png  # noqa: E402
import web_fonts  # noqa: E402
import web_server  # noqa: E402

SITE = os.path.abspath(os.environ.get("BOMP_WEB_SITE", os.path.join(ROOT, "build-web")))
BOMP = os.path.abspath(os.environ.get("BOMP_EXE", os.path.join(ROOT, "build", "bomp")))
# The full fonts, by the names of the site's fonts cut from them.
FULL_FONTS = {web_fonts.FACES[os.path.basename(full)][0]: full
              for full in ("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
                           "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")}
# The line of the first-visit test: 2 Mbit/s down, 5 ms each way.
SLOW_LINE = {"offline": False, "latency": 5, "downloadThroughput": 2e6 / 8, "uploadThroughput": 2e6 / 8}
UNTHROTTLED = {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
OFFLINE = UNTHROTTLED | {"offline": True}
MOST_BYTES_FIRST_VISIT = 1.5e6


def python_with_fonttools():
    """An interpreter that has fontTools (the build's /usr/bin/python3)."""
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import fontTools"], capture_output=True).returncode == 0:
            return python
    return None


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


class Site:
    """The site served on 127.0.0.1 from `directory`, until stopped."""

    def __init__(self, directory):
        self.server = web_server.server(directory, quiet=True)
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class LoadTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(SITE, "index.html")):
            raise unittest.SkipTest(f"no site in {SITE}")
        cls.browser = cdp.Browser()
        cls.browser.page("Network.enable")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.site = Site(SITE)
        self.addCleanup(self.site.stop)
        b = self.browser
        b.open("about:blank")
        b.page("Network.emulateNetworkConditions", UNTHROTTLED)
        b.events.clear()

    def network_events(self):
        return [e for e in self.browser.events if e.get("sessionId") == self.browser.session
                and e.get("method", "").startswith("Network.")]

    def reload(self):
        """Reloads the page and waits for the game to start in the new one."""
        b = self.browser
        b.evaluate("window.beforeReload = true")
        b.page("Page.reload")
        b.wait_for("!window.beforeReload && document.body && document.body.dataset.started")

    def first_visit(self, origin):
        b = self.browser
        b.open(origin + "/index.html")
        b.wait_for("document.body && document.body.dataset.started")
        b.wait_for("document.body.dataset.firstFrameMs")

    # ---- The first visit --------------------------------------------------------
    def test_a_first_visit_on_a_slow_line_loads_little_and_shows_how_far_it_is(self):
        b = self.browser
        b.page("Network.emulateNetworkConditions", SLOW_LINE)
        b.open(self.site.origin + "/index.html")
        seen = []
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            state = b.evaluate("""document.body && [document.getElementById('progress').hidden,
                document.getElementById('progress').value, document.getElementById('progress').max,
                document.getElementById('status').textContent, document.body.dataset.firstFrameMs || null]""")
            if state:
                seen.append(state)
                if state[4]:
                    break
            time.sleep(0.2)
        self.assertTrue(seen and seen[-1][4], "no first frame")
        b.page("Network.emulateNetworkConditions", UNTHROTTLED)
        loading = [s for s in seen if not s[0] and 0 < s[1] < s[2]]
        self.assertGreaterEqual(len(loading), 3, f"the progress was not seen moving: {seen}")
        self.assertEqual([s[1] for s in loading], sorted(s[1] for s in loading), "the progress went back")
        shown = re.fullmatch(r"読み込み中… ([\d,]+) / ([\d,]+) KB", loading[-1][3])
        self.assertIsNotNone(shown, loading[-1][3])
        total = sum(os.path.getsize(os.path.join(SITE, f)) for f in ["bomp.wasm"] + ["fonts/" + n for n in FULL_FONTS])
        self.assertEqual(int(shown.group(2).replace(",", "")), round(total / 1024))
        self.assertTrue(seen[-1][0], "the progress bar stays after the start")

        events = self.network_events()
        urls = {e["params"]["requestId"]: e["params"]["request"]["url"] for e in events
                if e["method"] == "Network.requestWillBeSent"}
        responses = {e["params"]["requestId"]: e["params"]["response"] for e in events
                     if e["method"] == "Network.responseReceived"}
        finished = {e["params"]["requestId"]: e["params"] for e in events
                    if e["method"] == "Network.loadingFinished"}
        sent = {e["params"]["requestId"]: e["params"]["timestamp"] for e in events
                if e["method"] == "Network.requestWillBeSent"}
        by_name = {urls[r].rsplit("/", 1)[-1]: r for r in urls}
        transferred = sum(f["encodedDataLength"] for f in finished.values())
        self.assertLessEqual(transferred, MOST_BYTES_FIRST_VISIT, f"{transferred} bytes transferred")
        for name in ("bomp.wasm", *FULL_FONTS, "bomp.js", "page.js", "index.html"):
            headers = {k.lower(): v for k, v in responses[by_name[name]]["headers"].items()}
            self.assertEqual(headers.get("content-encoding"), "gzip", name)
        # The module is asked for beside the fonts, not after them.
        font_done = min(finished[by_name[n]]["timestamp"] for n in FULL_FONTS)
        self.assertLess(sent[by_name["bomp.wasm"]], font_done)

    # ---- The fonts ------------------------------------------------------------------
    def test_the_fonts_hold_every_character_of_the_program_with_the_full_fonts_glyphs(self):
        # Literals are joined as the compiler joins them and read as Shift_JIS.
        self.assertEqual(web_fonts.literals('x = "\\x8d" /* a */ "\\x73"sv; f("a", "\\x82\\xa0" "B");'),
                         [(b"\x8d\x73", False), (b"a", False), (b"\x82\xa0B", False)])
        characters = web_fonts.program_characters()
        for c, source in (("ぽ", "src/game/texts.h"), ("断", "src/frame/texts.h"),
                          ("呼", "errortexts/error_texts.cpp")):
            self.assertEqual(characters.get(c), source, c)
        # The tables of texts carry each text's readable form in a comment
        # beside it: what the comments hold, the literals hold.
        for table in ("src/game/texts.h", "src/frame/texts.h", "errortexts/error_texts.cpp"):
            with open(os.path.join(ROOT, table), encoding="utf-8") as f:
                comments = "".join(re.findall(r"//[^\n]*", f.read()))
            readable = {c for c in comments if not c.isascii() and c.isprintable()}
            self.assertGreater(len(readable), 10, table)
            self.assertEqual(readable - set(characters), set(), table)
        python = python_with_fonttools()
        if python is None:
            self.skipTest("no fontTools (python3-fonttools)")
        tool = os.path.join(ROOT, "scripts", "web_fonts.py")
        for name, full in FULL_FONTS.items():
            check = subprocess.run([python, tool, "check", full, os.path.join(SITE, "fonts", name)],
                                   capture_output=True, text=True)
            self.assertEqual(check.returncode, 0, check.stderr)
        # A font without one of the program's characters fails the check.
        with tempfile.TemporaryDirectory() as work:
            short = os.path.join(work, "short.ttf")
            subprocess.run([python, "-c", "import sys\nfrom fontTools import subset\n"
                            "o = subset.Options(); o.retain_gids = True\n"
                            "f = subset.load_font(sys.argv[1], o); s = subset.Subsetter(o)\n"
                            "s.populate(unicodes=[p for p in map(int, sys.argv[3:])]); s.subset(f)\n"
                            "subset.save_font(f, sys.argv[2], o)",
                            FULL_FONTS["bomp-mincho.ttf"], short,
                            *[str(p) for p in web_fonts.wanted_code_points() if p != ord("ぽ")]], check=True)
            check = subprocess.run([python, tool, "check", FULL_FONTS["bomp-mincho.ttf"], short],
                                   capture_output=True, text=True)
            self.assertEqual(check.returncode, 1)
            self.assertIn("U+307D ぽ is missing", check.stderr)
            # A cut font that keeps the full font's names fails too.
            self.assertIn("name 1 'IPAMincho' is the full font's", check.stderr)

    # ---- Offline --------------------------------------------------------------------
    def linux_title(self):
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "input"), "w") as f:
                f.write("at 500 shot title.png\nat 600 close\n")
            env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, ".config"))
            subprocess.run([BOMP, "--headless", "--input", "input"], cwd=work, env=env, timeout=60,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(os.path.join(work, "title.png"), "rb") as f:
                return f.read()

    def canvas(self):
        src = self.browser.evaluate("document.getElementById('screen').toDataURL('image/png')")
        return base64.b64decode(src.split(",", 1)[1])

    def test_after_a_first_visit_the_game_starts_without_a_network(self):
        b = self.browser
        self.first_visit(self.site.origin)
        b.wait_for("document.body.dataset.offline === 'ready'", timeout=30)
        self.site.stop()
        b.page("Network.emulateNetworkConditions", OFFLINE)
        try:
            self.reload()
            title = self.linux_title()
            deadline = time.monotonic() + 20
            while png.first_difference(self.canvas(), title) and time.monotonic() < deadline:
                time.sleep(0.25)
            self.assertIsNone(png.first_difference(self.canvas(), title))
        finally:
            b.page("Network.emulateNetworkConditions", UNTHROTTLED)

    def test_a_new_version_served_replaces_the_kept_one(self):
        b = self.browser
        with tempfile.TemporaryDirectory() as copy:
            site = os.path.join(copy, "site")
            shutil.copytree(SITE, site)
            served = Site(site)
            self.addCleanup(served.stop)
            self.first_visit(served.origin)
            b.wait_for("document.body.dataset.offline === 'ready'", timeout=30)
            first = b.evaluate("caches.keys()")
            self.assertEqual(len(first), 1)
            # The next build: another page, and so another version.
            with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
                page = f.read()
            with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
                f.write(page.replace("<body>", "<body data-next-version=\"1\">"))
            os.remove(os.path.join(site, "index.html.gz"))
            with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
                worker = f.read()
            worker = re.sub(r'const VERSION = "[0-9a-f]+"', 'const VERSION = "0123456789abcdef"', worker)
            with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
                f.write(worker)
            os.remove(os.path.join(site, "sw.js.gz"))
            self.reload()
            b.wait_for("caches.keys().then(k => k.length === 1 && k[0] === 'bomp-0123456789abcdef')", timeout=30)
            self.reload()
            self.assertEqual(b.evaluate("document.body.dataset.nextVersion"), "1")

    # ---- Manifest, icons, compression -------------------------------------------------
    def fetch(self, origin, path, encoding=None):
        request = urllib.request.Request(origin + "/" + path)
        if encoding:
            request.add_header("Accept-Encoding", encoding)
        with urllib.request.urlopen(request) as response:
            return response.headers, response.read()

    def test_the_manifest_and_the_icons_let_a_phone_keep_the_game(self):
        b = self.browser
        self.first_visit(self.site.origin)
        b.wait_for("document.body.dataset.offline === 'ready'", timeout=30)
        manifest = b.page("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [])
        data = json.loads(manifest["data"])
        self.assertEqual(data["short_name"], "BOMP")
        sizes = {}
        for icon in data["icons"]:
            headers, body = self.fetch(self.site.origin, icon["src"])
            if icon["type"] == "image/png":
                sizes[icon["sizes"]] = png_size(body)
            else:
                self.assertIn(b"<svg", body)
        self.assertEqual(sizes, {"192x192": (192, 192), "512x512": (512, 512)})
        self.assertEqual(b.page("Page.getInstallabilityErrors")["installabilityErrors"], [])
        # The tab's icon.
        favicon = b.evaluate("document.querySelector('link[rel=icon][type=\"image/png\"]').href")
        with urllib.request.urlopen(favicon) as response:
            body = response.read()
        self.assertEqual(png_size(body), (32, 32))
        # The program's icon: on black, the red piece above the right bin, its white eye.
        rows = png.decode(body)[2]
        self.assertEqual((rows[0][0], rows[9][21], rows[10][22]), ((0, 0, 0), (255, 0, 0), (255, 255, 255)))

    def test_the_server_compresses_for_a_browser_that_takes_it(self):
        with open(os.path.join(SITE, "bomp.wasm"), "rb") as f:
            wasm = f.read()
        for accepted, compressed in (("gzip, deflate, br", True), ("deflate", False), ("gzip;q=0", False),
                                     (None, False), ("*", True)):
            headers, body = self.fetch(self.site.origin, "bomp.wasm", accepted)
            self.assertEqual(headers.get("Content-Encoding") == "gzip", compressed, accepted)
            self.assertEqual(gzip.decompress(body) if compressed else body, wasm, accepted)
            self.assertEqual(headers.get("Content-Type"), "application/wasm")
        headers, body = self.fetch(self.site.origin, "", "gzip")
        self.assertEqual(headers.get("Content-Encoding"), "gzip")
        self.assertIn(b"bomp.js", gzip.decompress(body))
        # The site holds nothing but the site.
        self.assertFalse(any(name in os.listdir(SITE) for name in ("cache", "bomp-build")))


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        SITE = os.path.abspath(sys.argv.pop(1))
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        BOMP = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
