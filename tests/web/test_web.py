"""The web page in headless Chromium, beside the Linux build.

    python3 tests/web/test_web.py [SITE_DIR [BOMP]]    (defaults build-web/ and build/bomp)

The site and the test files are served together on 127.0.0.1, so the page's
headless mode reads the same input scripts and score files the Linux build
is given."""
import base64
import contextlib
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import web_server  # noqa: E402

SITE = os.path.abspath(os.environ.get("BOMP_WEB_SITE", os.path.join(ROOT, "build-web")))
BOMP = os.path.abspath(os.environ.get("BOMP_EXE", os.path.join(ROOT, "build", "bomp")))
ERRTEXT_DIR = os.path.join(os.path.dirname(BOMP), "errortexts")

# The longest a real-time play may last: 2999 pauses of 10 ms, and 1 %.
LONGEST_PLAY_S = 1.01 * 29.99

# A whole play from the title to the next title, with its shots.
with open(os.path.join(ROOT, "tests", "fixtures", "whole_play.txt")) as fixture:
    WHOLE_PLAY = fixture.read()

CTRL_C = """clock 2026-12-18 12:34:56
at 500 shot title.png
at 600 key ctrl+c
at 1000 shot prompt.png
at 1500 key enter
at 2000 close
"""

CTRL_C_IN_PLAY = """clock 2026-12-18 21:07:00
at 500 key space
at 3000 key space
at 7000 key ctrl+c
at 7500 shot prompt.png
at 8000 key space
"""

# A session as bomp --record writes it (every entry with the window
# servicing that takes it), with shots put in between, comments after
# entries, and entries indented or by the clock alone.
RECORDED = """# The input of a bomp session; replay it with: bomp --headless --input rec.txt
clock 2026-12-18 12:34:56
at 500 service 3 shot title.png
at 500 service 3 down space
at 500 service 4 char 32
at 500 service 5 up space
at 500 service 5 shot start.png   # the play has begun
at 5000 service 5416 down space
at 5000 service 5416 char 32
at 5000 service 5416 up space
at 18000 service 20000 shot play.png # half-way
at 31000 service 37986 down enter
at 31000 service 37987 char 13
at 31000 service 37988 up enter
\tat 32000 service 37995 shot results.png\t# the results
at 33000 shot end.png # by the clock
at 34000 service 38003 close
"""
RECORDED_SHOTS = ["title.png", "start.png", "play.png", "results.png", "end.png"]

# The steering arrow's box, (left, top, right, bottom) exclusive: the pieces
# never pass through it.
ARROW = (260, 262, 380, 287)

STEERING = """clock 2026-12-18 12:34:56
at 500 key space
at 1500 shot left.png
at 1500 key space
at 1600 shot right.png
at 1700 close
"""

# A play at the given minute (the minute seeds the random pieces), ending in
# the results.
def minute_play(minute):
    return (f"clock 2026-12-18 09:{minute:02d}:00\n"
            "at 200 key space\nat 8000 key space\nat 20000 key space\n"
            "at 31000 key enter\nat 32000 shot results.png\nat 32500 key enter\nat 33000 close\n")


# The input-script reader's size limit, as the native reader has it.
with open(os.path.join(ROOT, "src", "platform", "replay", "input_script.h")) as header:
    _m = re.search(r"kMaxScriptBytes = (\d+)u << (\d+);", header.read())
MAX_SCRIPT_BYTES = int(_m.group(1)) << int(_m.group(2))

STORED_SCORE = "/home/web_user/bomp/score"

# The stored record of the score file, read from the page's storage as another
# tab would: its bytes joined by commas, or null.
READ_STORED_SCORE = """new Promise((resolve) => {
    const open = indexedDB.open('/home/web_user');
    open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('%s');
        get.onsuccess = () => { open.result.close(); resolve(get.result ? Array.from(get.result.contents).join(',') : null); };
    };
    open.onerror = () => resolve(null); })""" % STORED_SCORE

# The first line of a score file's bytes ("1,2,3,..."): its three numbers.
def first_line(joined):
    text = bytes(int(b) for b in joined.split(",")).decode("ascii")
    return [int(v) for v in text.split("\r\n")[0].split(",")]


BAD_SCORE_PLAY = """clock 2026-12-18 12:34:56
at 500 key space
at 31000 key enter
at 32000 shot end.png
at 32500 key enter
at 33000 key enter
at 34000 close
"""

BAD_SCORE_FILES = {
    "empty": b"",
    "two-numbers": b"5,6\r\n\x1a",
    "empty-field": b"1,,3\r\n\x1a",
    "empty-line": b"\r\n1,2,3\r\n",
    "quoted": b"\"7\",1,2\r\n",
    "not-a-table": b"not a table at all",
}


class TestFiles(web_server.SiteHandler):
    """The site's own handler (scripts/serve-web.sh); a name ending in
    ".endless" is a script of comments that never ends (no length, sent until
    the reader stops reading)."""
    quiet = True

    def do_GET(self):
        if not urllib.parse.urlsplit(self.path).path.endswith(".endless"):
            return super().do_GET()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.end_headers()
        lines = (b"#" * 1023 + b"\n") * 64
        for _ in range(4096):  # 256 MB at most
            self.wfile.write(lines)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A reader that stops reading (as the page does at its limit) is no error.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def serve(directory):
    """The site's own server of `directory`, on a free port."""
    server = Server(("127.0.0.1", 0), functools.partial(TestFiles, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class WebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(SITE, "index.html")):
            raise unittest.SkipTest(f"no site in {SITE}")
        cls.root = tempfile.mkdtemp(prefix="bomp-web-test-")
        for name in os.listdir(SITE):
            os.symlink(os.path.join(SITE, name), os.path.join(cls.root, name))
        cls.cases = os.path.join(cls.root, "cases")
        os.mkdir(cls.cases)
        cls.server = serve(cls.root)
        cls.origin = f"http://127.0.0.1:{cls.server.server_address[1]}"
        # The Linux runs see the installed settings the page has: the
        # error-text library named by the machine-wide runtime.ini.
        cls.config = os.path.join(cls.root, "xdg")
        os.makedirs(os.path.join(cls.config, "bomp"))
        with open(os.path.join(cls.config, "bomp", "runtime.ini"), "w") as f:
            f.write(f"[Environment]\nErrorTextDirectory={ERRTEXT_DIR}\n")
        cls.browser = cdp.Browser()
        cls.browser.call("Browser.grantPermissions", {
            "origin": cls.origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        cls.count = 0

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()
        shutil.rmtree(cls.root, ignore_errors=True)

    # ---- Runs -------------------------------------------------------------------
    def case(self, script, score):
        """A directory of the served tree holding the script and score file."""
        type(self).count += 1
        name = f"case{self.count}"
        directory = os.path.join(self.cases, name)
        os.mkdir(directory)
        with open(os.path.join(directory, "input"), "w") as f:
            f.write(script)
        if score is not None:
            with open(os.path.join(directory, "score"), "wb") as f:
                f.write(score)
        return name, directory

    def run_linux(self, directory):
        """The Linux build's headless run in a copy of the case: (score, {shot: png})."""
        work = directory + "-linux"
        shutil.copytree(directory, work)
        home = os.path.join(work, ".home")
        os.mkdir(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CONFIG_DIRS=self.config)
        subprocess.run([BOMP, "--headless", "--input", "input"], cwd=work, env=env, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.outputs(work)

    def outputs(self, work):
        score = None
        if os.path.exists(os.path.join(work, "score")):
            with open(os.path.join(work, "score"), "rb") as f:
                score = f.read()
        shots = {}
        for name in os.listdir(work):
            if name.endswith(".png"):
                with open(os.path.join(work, name), "rb") as f:
                    shots[name] = f.read()
        return score, shots

    def run_page(self, name, with_score):
        """The page's headless run of the case: (score, {shot: png})."""
        url = f"{self.origin}/index.html?input=cases/{name}/input"
        if with_score:
            url += f"&score=cases/{name}/score"
        b = self.browser
        b.open(url)
        b.wait_for("document.body && document.body.dataset.ended", timeout=120, poll=0.05)
        self.assertTrue(b.evaluate("document.getElementById('start').hidden"), "the headless run shows the start")
        missing = b.evaluate("document.getElementById('score-file').dataset.missing === '1'")
        score = None if missing else base64.b64decode(
            b.evaluate("document.getElementById('score-file').textContent"))
        shots = {n: base64.b64decode(src.split(",", 1)[1]) for n, src in b.evaluate(
            "[...document.querySelectorAll('#shots img')].map(i => [i.dataset.name, i.src])")}
        return score, shots

    def compare_in_page(self, name):
        """{shot: first difference or None} of the page's shots against the
        Linux run's files of the case, both decoded by the browser."""
        return self.browser.evaluate("""(async () => {
            const pixels = async (blob) => {
                const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
                const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
                const context = canvas.getContext('2d');
                context.drawImage(bitmap, 0, 0);
                return [bitmap.width, bitmap.height, new Uint32Array(context.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer)];
            };
            const out = {};
            for (const img of document.querySelectorAll('#shots img')) {
                const [wa, ha, a] = await pixels(await (await fetch(img.src)).blob());
                const response = await fetch('cases/%s-linux/' + img.dataset.name);
                if (!response.ok) { out[img.dataset.name] = 'no Linux shot'; continue; }
                const [wb, hb, b] = await pixels(await response.blob());
                let difference = null;
                if (wa !== wb || ha !== hb) difference = `sizes differ: ${wa}x${ha} and ${wb}x${hb}`;
                else for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) {
                    difference = `pixel (${i %% wa}, ${Math.floor(i / wa)}) differs: ${a[i].toString(16)} and ${b[i].toString(16)}`;
                    break;
                }
                out[img.dataset.name] = difference;
            }
            return out; })()""" % name)

    def assert_same_run(self, script, score=None, label=""):
        name, directory = self.case(script, score)
        linux_score, linux_shots = self.run_linux(directory)
        page_score, page_shots = self.run_page(name, score is not None)
        self.assertEqual(page_score, linux_score, f"{label}: score files differ")
        self.assertTrue(linux_shots, f"{label}: the Linux run made no shot")
        self.assertEqual(sorted(page_shots), sorted(linux_shots), f"{label}: shots differ")
        self.assertEqual(self.compare_in_page(name), {shot: None for shot in linux_shots}, label)
        return linux_score

    # ---- Equivalence --------------------------------------------------------------
    def test_a_whole_play_with_steering_gives_the_same_table_and_shots(self):
        table = self.assert_same_run(WHOLE_PLAY, None, "whole play")
        self.assertTrue(table)
        table = self.assert_same_run(WHOLE_PLAY, table, "second play")
        self.assertTrue(table)

    def test_every_clock_minute_gives_the_same_play(self):
        tables = set()
        for minute in range(60):
            tables.add(self.assert_same_run(minute_play(minute), None, f"minute {minute}"))
        # The minute seeds the pieces: the plays are not all alike.
        self.assertGreater(len(tables), 1)

    def test_bad_score_files_end_the_run_alike(self):
        for label, data in BAD_SCORE_FILES.items():
            table = self.assert_same_run(BAD_SCORE_PLAY, data, label)
            self.assertEqual(table, data, f"{label}: the file was changed")

    def test_ctrl_c_gives_the_same_prompt(self):
        self.assert_same_run(CTRL_C, None, "ctrl+c at the title")
        self.assert_same_run(CTRL_C_IN_PLAY, b"500,300,100\r\n\x1a", "ctrl+c in the play")

    def assert_cmp_same(self, page, linux, label):
        """`cmp` finds the page's bytes and the Linux build's the same."""
        with tempfile.TemporaryDirectory() as work:
            files = [os.path.join(work, "page"), os.path.join(work, "linux")]
            for path, data in zip(files, (page, linux)):
                with open(path, "wb") as f:
                    f.write(data)
            result = subprocess.run(["cmp", *files], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, f"{label}: {result.stdout}{result.stderr}")

    @staticmethod
    def pixel_bytes(shot):
        """A PNG file's picture as a PPM file: its size, then its RGB bytes."""
        width, height, rows = png.decode(shot)
        return f"P6 {width} {height} 255\n".encode() + bytes(v for row in rows for p in row for v in p)

    def test_a_recorded_script_with_comments_gives_every_shot_of_the_linux_run(self):
        name, directory = self.case(RECORDED, None)
        linux_score, linux_shots = self.run_linux(directory)
        page_score, page_shots = self.run_page(name, False)
        self.assertEqual(sorted(linux_shots), sorted(RECORDED_SHOTS))
        self.assertEqual(sorted(page_shots), sorted(linux_shots))
        self.assertTrue(linux_score)
        self.assertIsNotNone(page_score, "the page wrote no table")
        self.assert_cmp_same(page_score, linux_score, "the table")
        # The two builds' PNG writers compress differently: their pictures are compared.
        pictures = set()
        for shot in RECORDED_SHOTS:
            picture = self.pixel_bytes(linux_shots[shot])
            self.assert_cmp_same(self.pixel_bytes(page_shots[shot]), picture, shot)
            pictures.add(picture)
        self.assertEqual(len(pictures), len(RECORDED_SHOTS), "two shots show the same picture")

    # ---- The interactive page -------------------------------------------------------
    def linux_shot(self, script, shot):
        _, directory = self.case(script, None)
        return self.run_linux(directory)[1][shot]

    def canvas(self):
        src = self.browser.evaluate("document.getElementById('screen').toDataURL('image/png')")
        return base64.b64decode(src.split(",", 1)[1])

    def wait_for_canvas(self, expected, timeout=30):
        """Polls until the canvas shows `expected`; the last difference otherwise."""
        deadline = time.monotonic() + timeout
        difference = "no look yet"
        while time.monotonic() < deadline:
            difference = png.first_difference(self.canvas(), expected)
            if difference is None:
                return None
            time.sleep(0.25)
        return difference

    def canvas_sum(self):
        return self.browser.evaluate("""(() => {
            const c = document.getElementById('screen');
            const d = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
            let h = 0;
            for (let i = 0; i < d.length; ++i) h = (Math.imul(h, 31) + d[i]) | 0;
            return h; })()""")

    def tearDown(self):
        # What the page logged, for a failed test.
        try:
            log = self.browser.evaluate("document.getElementById('log') && document.getElementById('log').textContent")
        except Exception:
            log = None
        if log and hasattr(self, "_outcome") and any(e for _, e in getattr(self._outcome.result, "errors", [])):
            print("page log:", log, file=sys.stderr)

    def start_page(self, fresh=True, click_start=True):
        b = self.browser
        if fresh:
            # A new visit with nothing stored yet.
            b.open("about:blank")
            b.page("Storage.clearDataForOrigin", {"origin": self.origin, "storageTypes": "indexeddb"})
        b.open(f"{self.origin}/index.html")
        b.wait_for("document.body.dataset.started")
        b.page("Page.bringToFront")
        if click_start:
            self.click("start")

    def centre(self, element_id):
        return self.browser.evaluate(f"""(() => {{ const r = document.getElementById('{element_id}')
            .getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; }})()""")

    def click(self, element_id):
        """A left click on the middle of the element, as the mouse gives it."""
        x, y = self.centre(element_id)
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.page("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                           "clickCount": 1})

    def crop(self, shot, box):
        _, _, rows = png.decode(shot)
        return [list(p) for row in rows[box[1]:box[3]] for p in row[box[0]:box[2]]]

    def canvas_crop(self, box):
        return self.browser.evaluate(f"""(() => {{
            const d = document.getElementById('screen').getContext('2d')
                .getImageData({box[0]}, {box[1]}, {box[2] - box[0]}, {box[3] - box[1]}).data;
            const out = [];
            for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2]]);
            return out; }})()""")

    def wait_for_crop(self, expected, box, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.canvas_crop(box) == expected:
                return True
            time.sleep(0.05)
        return False

    def test_the_start_overlay_takes_the_keys_and_close_waits_for_the_game(self):
        b = self.browser
        b.page("Page.addScriptToEvaluateOnNewDocument", {"source": """
            document.addEventListener('DOMContentLoaded', () => {
              window.closeAtLoad = document.getElementById('close').disabled; });"""})
        title = self.linux_shot("at 500 shot title.png\nat 600 close\n", "title.png")
        self.start_page(click_start=False)
        self.assertTrue(b.evaluate("window.closeAtLoad"), "閉じる works before the game runs")
        self.assertEqual(b.evaluate("document.getElementById('start').textContent"),
                         "クリックまたはタップでスタートClick or tap to start")
        self.assertEqual(b.evaluate("document.activeElement.id"), "start")
        # The game runs behind the overlay; the overlay waits for the player.
        self.assertIsNone(self.wait_for_canvas(title))
        self.assertFalse(b.evaluate("document.getElementById('close').disabled"))
        self.assertFalse(b.evaluate("document.getElementById('start').hidden"))
        self.click("start")
        b.wait_for("document.getElementById('start').hidden && document.body.dataset.audio === 'unlocked'")
        self.assertEqual(b.evaluate("document.activeElement.id"), "keys")
        # A click elsewhere in the page, or on a button of it, leaves the keys with the game.
        self.click("hint")
        self.assertEqual(b.evaluate("document.activeElement.id"), "keys")
        self.click("fullscreen")
        b.wait_for("!!document.fullscreenElement")
        self.assertEqual(b.evaluate("document.activeElement.id"), "keys")
        # Fullscreen: the largest scale that fits, whole or not.
        fitted = """(() => { const r = document.getElementById('screen').getBoundingClientRect();
            const scale = Math.min(innerWidth / 640, innerHeight / 432);
            return Math.abs(r.width - 640 * scale) < 1 && Math.abs(r.height - 432 * scale) < 1 &&
              scale !== Math.floor(scale) ? [r.width, r.height] : null; })()"""
        b.wait_for(fitted, timeout=5)
        b.key("Enter", "Enter", 13, "\r", modifiers=1)
        b.wait_for("!document.fullscreenElement")
        # Focus taken away all the same: the page says so, a click on the game mends it.
        b.evaluate("document.getElementById('again').hidden = false, document.getElementById('again').focus()")
        b.wait_for("document.getElementById('hint').classList.contains('away')")
        b.evaluate("document.getElementById('again').hidden = true")
        self.click("screen")
        self.assertEqual(b.evaluate("document.activeElement.id"), "keys")
        self.assertFalse(b.evaluate("document.getElementById('hint').classList.contains('away')"))
        self.assertEqual(b.evaluate("document.querySelector('#bar a').target"), "_blank")

    def test_keys_with_alt_type_nothing_and_a_punctuation_key_starts_the_play(self):
        # The title waits for a typed key: keys pressed with Alt held (with
        # Ctrl too) type nothing and it waits on; ";" starts the play.
        self.start_page()
        b = self.browser
        self.record_pauses(b)
        time.sleep(0.5)
        alt, ctrl = 1, 2
        b.key("Alt", "AltLeft", 0x12, modifiers=alt, up=False)
        b.key("a", "KeyA", 0x41, modifiers=alt)
        b.key("Control", "ControlLeft", 0x11, modifiers=alt | ctrl, up=False)
        b.key("a", "KeyA", 0x41, modifiers=alt | ctrl)
        for key, code, vk in (("Control", "ControlLeft", 0x11), ("Alt", "AltLeft", 0x12)):
            b.page("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                              "windowsVirtualKeyCode": vk})
        time.sleep(1.5)
        self.assertEqual(b.evaluate("window.pauses.length"), 0, "a key with Alt started the play")
        b.key(";", "Semicolon", 0xBA, ";")
        b.wait_for("window.pauses.length > 0", timeout=10)

    def test_on_a_phone_it_fits_a_tap_steers_once_and_a_long_press_opens_the_menu(self):
        _, directory = self.case(STEERING, None)
        shots = self.run_linux(directory)[1]
        left, right = (self.crop(shots[n], ARROW) for n in ("left.png", "right.png"))
        self.assertNotEqual(left, right)
        b = self.browser

        def touch(x, y, held=0.0):
            b.page("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
            time.sleep(held)
            b.page("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

        try:
            for width, height in ((390, 844), (844, 390)):
                size = f"{width} x {height}"
                b.page("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                             "deviceScaleFactor": 3, "mobile": True})
                b.page("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
                self.start_page(click_start=False)
                touch(*self.centre("start"))
                b.wait_for("document.body.dataset.startedByPlayer")
                # No soft keyboard at every tap: it has a button of its own.
                self.assertEqual(b.evaluate("[document.getElementById('keys').inputMode, "
                                            "document.getElementById('keyboard').hidden]"), ["none", False])
                box = b.evaluate("""(() => { const r = document.getElementById('screen').getBoundingClientRect();
                    const e = document.documentElement;
                    return [r.left, r.top, r.right, r.bottom, innerWidth, innerHeight, e.scrollWidth, e.scrollHeight]; })()""")
                self.assertGreaterEqual(min(box[0], box[1]), 0, size)
                self.assertLessEqual(box[2], width, size)
                self.assertLessEqual(box[3], height, size)
                # Made smaller: as large as the room allows in one direction.
                self.assertTrue(abs(box[2] - box[0] - width) < 1 or box[3] - box[1] > 0.5 * height, size)
                self.assertLessEqual((box[6], box[7]), (width, height), f"{size}: the page scrolls")
                x, y = self.centre("screen")
                touch(x, y)  # the title's key: the play starts, steering left
                self.assertTrue(self.wait_for_crop(left, ARROW), f"{size}: no play")
                touch(x, y)
                self.assertTrue(self.wait_for_crop(right, ARROW), f"{size}: a tap did not steer once")
                # Two quick taps are two keys, not a zoom nor one key.
                touch(x, y)
                time.sleep(0.05)
                touch(x, y)
                time.sleep(0.5)
                self.assertEqual(self.canvas_crop(ARROW), right, f"{size}: two quick taps")
                # The soft keyboard's text is typed text.
                b.page("Input.insertText", {"text": " "})
                self.assertTrue(self.wait_for_crop(left, ARROW), f"{size}: typed text did not steer")
                touch(x, y, held=0.8)
                b.wait_for("!document.getElementById('menu').hidden")
                menu = b.evaluate("(() => { const r = document.getElementById('menu').getBoundingClientRect();"
                                  " return [r.left, r.top, r.right, r.bottom]; })()")
                self.assertTrue(menu[0] >= 0 and menu[1] >= 0 and menu[2] <= width and menu[3] <= height,
                                f"{size}: the menu reaches out of the screen: {menu}")
                self.assertEqual(self.canvas_crop(ARROW), left, f"{size}: the long press steered")
                touch(x - 40, y - 40)  # outside the menu: closes it, and is no key
                b.wait_for("document.getElementById('menu').hidden")
                time.sleep(0.3)
                self.assertEqual(self.canvas_crop(ARROW), left, f"{size}: the tap closing the menu steered")
        finally:
            b.page("Emulation.clearDeviceMetricsOverride")
            b.page("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_the_title_in_the_canvas_is_the_linux_title_shot(self):
        title = self.linux_shot("at 500 shot title.png\nat 600 close\n", "title.png")
        self.start_page()
        self.assertIsNone(self.wait_for_canvas(title))

    def test_a_screen_without_a_caret_wakes_the_page_for_nothing(self):
        # Every timer and animation frame the page's scripts get, counted as it comes.
        counting = """window.wakes = 0;
            for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
              const set = window[name];
              window[name] = (callback, ...rest) => set((...a) => { ++window.wakes; return callback(...a); }, ...rest);
            }"""
        title = self.linux_shot("at 500 shot title.png\nat 600 close\n", "title.png")
        with self.before_each_page(counting):
            self.start_page()
        self.assertIsNone(self.wait_for_canvas(title))
        time.sleep(1)
        b = self.browser
        before = b.evaluate("window.wakes")
        time.sleep(2)
        self.assertEqual(b.evaluate("window.wakes") - before, 0, "the title woke the page")

    def test_ctrl_c_shows_its_prompt_and_never_copies(self):
        prompt = self.linux_shot("at 500 key ctrl+c\nat 1000 shot prompt.png\nat 1500 close\n", "prompt.png")
        self.start_page()
        b = self.browser
        b.evaluate("""(() => { const p = bompModule.page, set = p.setCaret;
            p.setCaret = (...a) => { window.lastCaret = a; return set(...a); }; })()""")
        b.evaluate("navigator.clipboard.writeText('before')")
        b.wait_for("document.getElementById('screen') && true")
        time.sleep(0.5)
        # With something selected that the browser's copy would take.
        b.evaluate("(() => { const k = document.getElementById('keys'); k.value = 'secret'; k.select(); })()")
        b.page("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "c", "code": "KeyC",
                                          "windowsVirtualKeyCode": 0x43, "modifiers": 2, "commands": ["copy"]})
        b.page("Input.dispatchKeyEvent", {"type": "keyUp", "key": "c", "code": "KeyC",
                                          "windowsVirtualKeyCode": 0x43, "modifiers": 2})
        self.assertIsNone(self.wait_for_canvas(prompt))
        self.assertEqual(b.evaluate("navigator.clipboard.readText()"), "before")
        # The prompt's caret blinks over the picture, which stays as it is.
        shown, x, y, w, h = b.evaluate("window.lastCaret")
        self.assertTrue(shown)
        caret = (x, y, x + w, y + h)
        off = self.crop(prompt, caret)
        on = [[255 - v for v in p] for p in off]
        seen = set()
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and len(seen) < 2:
            now = self.canvas_crop(caret)
            self.assertIn(now, (off, on))
            seen.add(now == on)
            time.sleep(0.05)
        self.assertEqual(seen, {False, True}, "the caret does not blink")
        # A key at the prompt ends the run; the page says so.
        b.key("Enter", "Enter", 13, "\r")
        b.wait_for("document.body.dataset.ended")
        self.assertFalse(b.evaluate("document.getElementById('again').hidden"))

    def test_the_text_copy_reaches_the_clipboard(self):
        # The play's text layer holds its labels.
        _, directory = self.case("at 500 key space\nat 2500 menu copy-text play.txt\nat 2600 close\n", None)
        work = directory + "-linux"
        self.run_linux(directory)
        with open(os.path.join(work, "play.txt"), encoding="utf-8", newline="") as f:
            expected = f.read()
        self.assertIn("動く向き", expected)
        self.start_page()
        b = self.browser
        b.evaluate("navigator.clipboard.writeText('before')")
        time.sleep(0.5)
        b.key(" ", "Space", 0x20, " ")
        time.sleep(2)
        for kind in ("mousePressed", "mouseReleased"):
            b.page("Input.dispatchMouseEvent", {"type": kind, "x": 100, "y": 100, "button": "right",
                                                "clickCount": 1})
        b.wait_for("!document.getElementById('menu').hidden")
        labels = b.evaluate("[...document.querySelectorAll('#menu .item')].map(i => i.dataset.label)")
        self.assertEqual(labels, ["テキスト(&T)", "テキスト/グラフィック(&M)"])
        b.evaluate("document.querySelector('#menu .item[data-command=\"103\"]').click()")
        text = b.wait_for("navigator.clipboard.readText().then(t => t === 'before' ? null : [t])",
                          timeout=20)[0]
        self.assertEqual(text, expected)

    def record_pauses(self, browser):
        """From now on window.pauses holds the play's sleeps, as the page
        serves them: when each began and ended, and its deadline."""
        browser.evaluate("""(() => { const p = bompModule.page, sleep = p.sleepUntil; window.pauses = [];
            p.sleepUntil = (d, wake) => { const t = performance.now();
              sleep(d, () => { if (d > 0) window.pauses.push([t, performance.now(), d]); wake(); }); }; })()""")

    @staticmethod
    def pauses_served(sleeps):
        """How many of the game's 10 ms pauses the page's sleeps served: a
        pause shorter than a frame is joined to the next one, so one sleep
        serves one pause or two, its deadline that much after the last."""
        served = 1 if sleeps else 0
        for last, sleep in zip(sleeps, sleeps[1:]):
            served += min(2, max(1, round((sleep[2] - last[2]) / 10)))
        return served

    def pauses_of_the_play(self, browser):
        """The recorded pauses once the play has ended: when no pause has
        come for two seconds."""
        count = 0
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            time.sleep(2)
            now = browser.evaluate("window.pauses.length")
            if now == count and now > 0:
                break
            count = now
        return browser.evaluate("window.pauses")

    def test_a_real_time_play_keeps_its_length_and_its_table(self):
        self.start_page()
        b = self.browser
        stat = "(() => { try { return bompModule.FS.stat('score').mtime.getTime(); } catch (e) { return 0; } })()"
        made = b.wait_for(stat)
        self.record_pauses(b)
        # The page's timers from now on: the play's pauses end at animation frames.
        b.evaluate("""(() => { window.timers = 0; const set = window.setTimeout;
            window.setTimeout = (...a) => { ++window.timers; return set(...a); }; })()""")
        time.sleep(0.5)
        started = time.monotonic()
        b.key(" ", "Space", 0x20, " ")
        steers = [started + at for at in (4, 8, 12, 16)]
        while steers:
            time.sleep(max(0, steers.pop(0) - time.monotonic()))
            b.key(" ", "Space", 0x20, " ")
        pauses = self.pauses_of_the_play(b)
        self.assertGreaterEqual(self.pauses_served(pauses), 2999)
        self.assertLessEqual(b.evaluate("window.timers"), 10, "the play's pauses took timers")
        length = (pauses[-1][1] - pauses[0][0]) / 1000
        late = max(end - start for start, end, _ in pauses)
        self.assertLessEqual(length, LONGEST_PLAY_S,
                             f"the play took too long: {len(pauses)} sleeps, the longest {late:.1f} ms")
        self.assertGreaterEqual(length, 29.98, f"the play was cut short: {len(pauses)} sleeps")
        # The results: a picture neither of the two the end of the play blinks between.
        before = set()
        for _ in range(14):
            before.add(self.canvas_sum())
            time.sleep(0.1)
        b.key("Enter", "Enter", 13, "\r")
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.canvas_sum() in before:
            time.sleep(0.1)
        self.assertNotIn(self.canvas_sum(), before, "no results shown")
        written = b.wait_for(f"(() => {{ const t = {stat}; return t > {made} ? t : 0; }})()")
        table = b.evaluate("Array.from(bompModule.FS.readFile('score')).join(',')")
        # A key there brings the title back: painted from the boxes that
        # changed, it is the Linux build's title, pixel for pixel.
        b.key(" ", "Space", 0x20, " ")
        self.assertIsNone(self.wait_for_canvas(self.linux_shot("at 500 shot title.png\nat 600 close\n",
                                                               "title.png")))
        # After a reload the stored table is there: the same file, not a new one.
        b.open(f"{self.origin}/index.html")
        b.wait_for("document.body.dataset.started")
        self.assertEqual(b.wait_for("(() => { try { return Array.from(bompModule.FS.readFile("
                                    "'/home/web_user/bomp/score')).join(','); } catch (e) { return null; } })()"),
                         table)
        self.assertEqual(b.evaluate(stat), written)
        self.assertTrue(table)

    # ---- Storage shared by the tabs ---------------------------------------------------
    def table_in_memory(self):
        return self.browser.evaluate(f"Array.from(bompModule.FS.readFile('{STORED_SCORE}')).join(',')")

    def written_table(self, before):
        """The table in the page's memory once it differs from `before`."""
        return first_line(self.browser.wait_for(
            f"(() => {{ try {{ const t = Array.from(bompModule.FS.readFile('{STORED_SCORE}')).join(',');"
            f" return t !== {before!r} ? t : null; }} catch (e) {{ return null; }} }})()"))

    def test_two_tabs_playing_at_once_keep_both_totals(self):
        self.start_page()
        b = self.browser
        tabs = [b.session, b.new_tab()]
        b.session = tabs[1]
        b.open(f"{self.origin}/index.html")
        b.wait_for("document.body.dataset.started")
        empty = b.wait_for(READ_STORED_SCORE)
        for tab in tabs:
            b.session = tab
            self.record_pauses(b)
        # Both plays at once, steered differently so that their totals differ.
        time.sleep(0.5)
        started = time.monotonic()
        for tab in tabs:
            b.session = tab
            b.key(" ", "Space", 0x20, " ")
        for at in (5, 10):
            time.sleep(max(0, started + at - time.monotonic()))
            b.key(" ", "Space", 0x20, " ")
        for tab in tabs:
            b.session = tab
            self.pauses_of_the_play(b)
        # Both results at once: each tab reads the table and writes it back.
        for tab in tabs:
            b.session = tab
            b.key("Enter", "Enter", 13, "\r")
        tables = []
        for tab in tabs:
            b.session = tab
            tables.append(self.written_table(empty))
        stored = first_line(b.evaluate(READ_STORED_SCORE))
        self.assertNotEqual(tables[0], tables[1], "the two plays gave the same table")
        for table in tables:
            self.assertGreater(table[0], 0, f"a play scored nothing: {tables}")
            self.assertLessEqual({v for v in table if v}, set(stored), f"a total is lost: {tables}, stored {stored}")


    def test_a_table_stored_by_the_earlier_page_is_read(self):
        # As the page's Emscripten file system stored it: one database named
        # for the home directory, records keyed by path.
        b = self.browser
        b.open("about:blank")
        b.page("Storage.clearDataForOrigin", {"origin": self.origin, "storageTypes": "indexeddb"})
        with open(os.path.join(self.cases, "blank.html"), "w") as f:
            f.write("<!DOCTYPE html><title>blank</title>")
        b.open(f"{self.origin}/cases/blank.html")
        b.wait_for("document.title === 'blank'")
        table = b"1488,744,0\r\n1788,744,0\r\n\x1a"
        b.evaluate("""new Promise((resolve, reject) => {
            const open = indexedDB.open('/home/web_user', 21);
            open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
            open.onsuccess = () => {
                const t = open.result.transaction('FILE_DATA', 'readwrite'), files = t.objectStore('FILE_DATA');
                files.put({timestamp: new Date(), mode: 16877}, '/home/web_user/bomp');
                files.put({timestamp: new Date(1700000000000), mode: 33206, contents: new Uint8Array([%s])},
                          '%s');
                t.oncomplete = () => { open.result.close(); resolve(); };
                t.onerror = reject;
            }; })""" % (",".join(str(c) for c in table), STORED_SCORE))
        self.start_page(fresh=False)
        self.assertEqual(b.wait_for(f"bompModule.FS.analyzePath('{STORED_SCORE}').exists && "
                                    f"Array.from(bompModule.FS.readFile('{STORED_SCORE}')).join(',')"),
                         ",".join(str(c) for c in table))
        self.assertEqual(b.evaluate(f"bompModule.FS.stat('{STORED_SCORE}').mtime.getTime()"), 1700000000000)

    # ---- Storage that refuses -------------------------------------------------------------
    @contextlib.contextmanager
    def before_each_page(self, source):
        """`source` runs in each page opened meanwhile, before the page's own scripts."""
        b = self.browser
        script = b.page("Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"]
        try:
            yield
        finally:
            b.page("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})

    def storage_note(self):
        """What the page says about its storage, once it says something."""
        return self.browser.wait_for(
            "(() => { const n = document.getElementById('storage-note'); return n.hidden ? null : n.textContent; })()")

    def test_a_storage_that_does_not_answer_is_left_and_said(self):
        # An open whose request never answers.
        with self.before_each_page("indexedDB.open = () => ({});"):
            self.start_page()
        self.assertIn("応答しません", self.storage_note())
        self.assertEqual(self.browser.evaluate("document.getElementById('status').textContent"), "")
        # The game plays on, its table in memory.
        self.assertTrue(self.browser.wait_for(f"bompModule.FS.analyzePath('{STORED_SCORE}').exists"))

    def test_a_table_the_storage_refuses_is_said(self):
        b = self.browser
        b.open("about:blank")
        b.page("Storage.clearDataForOrigin", {"origin": self.origin, "storageTypes": "indexeddb"})
        b.page("Storage.overrideQuotaForOrigin", {"origin": self.origin, "quotaSize": 1})
        try:
            self.start_page(fresh=False)
            note = self.storage_note()
        finally:
            b.page("Storage.overrideQuotaForOrigin", {"origin": self.origin})
        self.assertIn("記録を保存できませんでした", note)
        self.assertIn("いっぱい", note)


    def test_the_reset_puts_the_first_table_in_place_of_a_broken_one(self):
        self.start_page()
        b = self.browser
        first = b.wait_for(READ_STORED_SCORE)
        # A table the game cannot read, stored as a write of the game would be.
        b.evaluate(f"bompModule.FS.writeFile('{STORED_SCORE}', '1,,3'), bompModule.page.storage.store('{STORED_SCORE}')")
        broken = ",".join(str(c) for c in b"1,,3")
        self.assertEqual(b.evaluate(READ_STORED_SCORE), broken)
        click = "document.querySelector('%s').click()"
        # Asked first; "やめる" keeps the table.
        b.evaluate(click % "#reset")
        self.assertTrue(b.evaluate("document.getElementById('reset-box').open"))
        b.evaluate(click % "#reset-box .cancel")
        self.assertFalse(b.evaluate("document.getElementById('reset-box').open"))
        self.assertEqual(b.evaluate(READ_STORED_SCORE), broken)
        b.evaluate(click % "#reset")
        b.evaluate(click % "#reset-box .ok")
        self.assertIn("記録を消しました", self.storage_note())
        self.assertEqual(b.evaluate(READ_STORED_SCORE), first)
        self.assertEqual(self.table_in_memory(), first)


    # ---- A hidden tab ------------------------------------------------------------------
    def test_a_play_in_a_hidden_tab_keeps_its_pace(self):
        # A browser that slows hidden pages' timers, as the player's does.
        with cdp.Browser(throttles=True) as b:
            b.open(f"{self.origin}/index.html")
            b.wait_for("document.body.dataset.started")
            b.page("Page.bringToFront")
            game = b.session
            self.record_pauses(b)
            time.sleep(0.5)
            b.key(" ", "Space", 0x20, " ")
            b.wait_for("window.pauses.length > 10")
            # Another tab in front for five seconds of the play.
            b.session = b.new_tab()
            b.page("Page.bringToFront")
            b.session = game
            self.assertEqual(b.evaluate("document.visibilityState"), "hidden")
            hidden = b.evaluate("[performance.now(), window.pauses.length]")
            time.sleep(5)
            shown = b.evaluate("[performance.now(), window.pauses.length]")
            self.assertEqual(b.evaluate("document.visibilityState"), "hidden")
            sleeps = b.evaluate("window.pauses")[hidden[1]:shown[1]]
        seconds, pauses = (shown[0] - hidden[0]) / 1000, self.pauses_served(sleeps)
        # A pause of 10 ms a tick, and the tick's work: at least 90 of the 100 a second.
        self.assertGreaterEqual(pauses, 90 * seconds, f"{pauses} pauses in {seconds:.1f} s")

    def test_a_play_in_another_sites_frame_keeps_its_pace_out_of_sight(self):
        # The page in a frame of a page of another origin (localhost beside
        # 127.0.0.1), which the browser gives no animation frames while the
        # frame is scrolled out of sight.
        port = self.server.server_address[1]
        with open(os.path.join(self.cases, "outer.html"), "w") as f:
            f.write(f'<!DOCTYPE html><body style="margin:0"><iframe src="{self.origin}/index.html" '
                    'style="width:760px;height:560px;border:0"></iframe><div style="height:5000px"></div>')
        with cdp.Browser() as b:
            b.page("Target.setAutoAttach", {"autoAttach": True, "waitForDebuggerOnStart": False, "flatten": True})
            b.open(f"http://localhost:{port}/cases/outer.html")
            outer, frame = b.session, b.attached("iframe")
            b.session = frame
            b.call("Runtime.enable", session=frame)
            b.wait_for("document.body && document.body.dataset.started")
            self.record_pauses(b)
            b.session = outer
            for kind in ("mousePressed", "mouseReleased"):  # on the start, which gives the frame the keys
                b.page("Input.dispatchMouseEvent", {"type": kind, "x": 380, "y": 280, "button": "left",
                                                    "clickCount": 1})
            time.sleep(0.5)
            b.key(" ", "Space", 0x20, " ")
            b.evaluate("window.scrollTo(0, 3000)")
            time.sleep(0.5)
            b.session = frame
            out = b.evaluate("[performance.now(), window.pauses.length]")
            time.sleep(4)
            back = b.evaluate("[performance.now(), window.pauses.length]")
            sleeps = b.evaluate("window.pauses")[out[1]:back[1]]
        seconds, pauses = (back[0] - out[0]) / 1000, self.pauses_served(sleeps)
        self.assertGreaterEqual(pauses, 90 * seconds, f"{pauses} pauses in {seconds:.1f} s out of sight")


    # ---- What the headless mode reads --------------------------------------------------
    def headless_status(self, query):
        b = self.browser
        b.open(f"{self.origin}/index.html?{query}")
        b.wait_for("document.body && document.body.dataset.ended", timeout=120, poll=0.05)
        return b.evaluate("[document.body.dataset.exitCode, document.getElementById('status').textContent]")

    def test_the_headless_mode_reads_only_this_sites_files_within_the_script_limit(self):
        name, directory = self.case("at 100 close\n", None)
        port = self.server.server_address[1]
        # A script of exactly the limit's size is read; one byte more is not.
        last = b"at 100 close\n"
        body = (b"#" * 1023 + b"\n") * (MAX_SCRIPT_BYTES // 1024)
        body = body[:MAX_SCRIPT_BYTES - len(last) - 1] + b"\n" + last
        self.assertEqual(len(body), MAX_SCRIPT_BYTES)
        with open(os.path.join(directory, "limit"), "wb") as f:
            f.write(body)
        with open(os.path.join(directory, "over"), "wb") as f:
            f.write(b"#" + body)
        self.assertEqual(self.headless_status(f"input=cases/{name}/limit"), ["0", "headless: 0"])
        refused = {
            "another origin": (f"http://localhost:{port}/cases/{name}/input", "only http(s) URLs of this site"),
            "a data: URL": ("data:text/plain,at%20100%20close", "only http(s) URLs of this site"),
            "a script over the limit": (f"cases/{name}/over", f"too large (more than {MAX_SCRIPT_BYTES} bytes)"),
            "a script that never ends": (f"cases/{name}/script.endless", f"more than {MAX_SCRIPT_BYTES} bytes"),
        }
        for label, (url, why) in refused.items():
            code, status = self.headless_status("input=" + urllib.parse.quote(url, safe=""))
            self.assertEqual(code, "error", label)
            self.assertIn(why, status, label)
        code, status = self.headless_status(f"input=cases/{name}/input&score=" +
                                            urllib.parse.quote(f"http://localhost:{port}/cases/{name}/input", safe=""))
        self.assertIn("score: only http(s) URLs of this site", status)

    # ---- The tab's title --------------------------------------------------------------------
    def test_the_tab_keeps_the_pages_title_when_the_game_starts(self):
        self.start_page()
        b = self.browser
        self.assertEqual(b.wait_for("document.getElementById('screen').dataset.title"), "bomp")
        self.assertEqual(b.evaluate("document.title"), "BOMP")


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        SITE = os.path.abspath(sys.argv.pop(1))
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        BOMP = os.path.abspath(sys.argv.pop(1))
        ERRTEXT_DIR = os.path.join(os.path.dirname(BOMP), "errortexts")
    unittest.main(verbosity=2)
