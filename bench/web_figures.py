"""Figures of the web page, in headless Chromium on 127.0.0.1:

    python3 bench/web_figures.py [--before OLD_SITE_DIR] [SITE_DIR [BOMP]]
                                                      (defaults build-web/ and build/bomp)

- the size of what the page downloads, raw and gzip-compressed (-9);
- the time from opening the page to its first frame and the bytes
  transferred until then, on 127.0.0.1 and on a 2 Mbit/s line
  (bench/web_first_frame.py; with --before, an earlier build's site
  beside this one);
- the CPU a real-time play uses (the browser's processes, over the play);
- the headless work per tick in the page beside the native build's
  (a whole play of 3000 ticks on the virtual clock, best of 3)."""
import gzip
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import cdp  # noqa: E402
import test_web  # noqa: E402
import web_first_frame  # noqa: E402

BEFORE = None
if sys.argv[1:2] == ["--before"]:
    BEFORE = os.path.abspath(sys.argv[2])
    del sys.argv[1:3]
SITE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web"))
BOMP = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "bomp"))
LOADED = ["index.html", "page.css", "loader.js", "page.js", "bomp.js", "bomp.wasm", "fonts/ipam.ttf",
          "fonts/ipag.ttf"]
PLAY = "clock 2026-12-18 12:34:56\nat 0 key space\nat 31000 key enter\nat 32000 close\n"
TICKS = 3000


def cpu_seconds(pid):
    """User and system CPU of a process and all its descendants."""
    total = 0.0
    tick = os.sysconf("SC_CLK_TCK")
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    stack = [pid]
    while stack:
        p = stack.pop()
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / tick
        except OSError:
            pass
        stack.extend(children.get(p, []))
    return total


def main():
    raw = compressed = 0
    for name in LOADED:
        with open(os.path.join(SITE, name), "rb") as f:
            data = f.read()
        raw += len(data)
        compressed += len(gzip.compress(data, 9))
    print(f"download: {raw / 1e6:.2f} MB raw, {compressed / 1e6:.2f} MB gzip -9 ({len(LOADED)} files)")

    root = tempfile.mkdtemp(prefix="bomp-web-bench-")
    for name in os.listdir(SITE):
        os.symlink(os.path.join(SITE, name), os.path.join(root, name))
    with open(os.path.join(root, "play.txt"), "w") as f:
        f.write(PLAY)
    server = test_web.serve(root)
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    with cdp.Browser() as b:
        for text in web_first_frame.figures(b, web_first_frame.sites_of(SITE, BEFORE)):
            print(text)
        b.page("Network.setCacheDisabled", {"cacheDisabled": False})
        b.open(origin + "/index.html")
        b.wait_for("document.body && document.body.dataset.firstFrameMs")

        time.sleep(1)
        b.key(" ", "Space", 0x20, " ")
        time.sleep(1)
        before, wall = cpu_seconds(b.process.pid), time.monotonic()
        time.sleep(25)
        used, wall = cpu_seconds(b.process.pid) - before, time.monotonic() - wall
        print(f"real-time play: {100 * used / wall:.1f} % of one core (all of Chromium's processes, "
              f"{wall:.0f} s of the play)")

        runs = []
        for _ in range(3):
            b.open(origin + "/index.html?input=play.txt")
            b.wait_for("document.body && document.body.dataset.runMs", poll=0.05)
            runs.append(float(b.evaluate("document.body.dataset.runMs")))
    server.shutdown()

    natives = []
    work = tempfile.mkdtemp(prefix="bomp-web-bench-native-")
    with open(os.path.join(work, "play.txt"), "w") as f:
        f.write(PLAY)
    for _ in range(3):
        if os.path.exists(os.path.join(work, "score")):
            os.remove(os.path.join(work, "score"))
        start = time.perf_counter()
        subprocess.run([BOMP, "--headless", "--input", "play.txt"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        natives.append((time.perf_counter() - start) * 1000)
    page_us, native_us = min(runs) * 1000 / TICKS, min(natives) * 1000 / TICKS
    print(f"headless per tick: page {page_us:.0f} us, native {native_us:.0f} us "
          f"(a whole play of {TICKS} ticks, best of 3; native includes the process start)")


main()
