"""Figures of the web page, in headless Chromium on 127.0.0.1:

    python3 bench/web_figures.py [--before OLD_SITE_DIR] [SITE_DIR [BOMP]]
                                                      (defaults build-web/ and build/bomp)

- the size of what the page downloads, raw and gzip-compressed (-9);
- the time from opening the page to its first frame and the bytes
  transferred until then, on 127.0.0.1 and on a 2 Mbit/s line
  (bench/web_first_frame.py; with --before, an earlier build's site
  beside this one);
- the CPU the page uses (all of the browser's processes) while the title,
  the end of a play and the results wait for a key, and over a real-time
  play at 1x, beside a bare page that puts a 31 x 31 box into a canvas at
  every animation frame; each in a browser of its own, all at once (with
  --before, the earlier site too);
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
LOADED = ["index.html", "page.css", "loader.js", "page.js", "storage.js", "view.js", "touch.js", "bomp.js",
          "bomp.wasm", "fonts/bomp-mincho.ttf", "fonts/bomp-gothic.ttf"]
# The floor: what any page that paints a moving box at every frame costs.
FLOOR = """<!DOCTYPE html><html><body style="margin:0;background:#202020">
<canvas width="640" height="432" style="display:block;background:#000"></canvas><script>
const context = document.querySelector('canvas').getContext('2d');
const box = context.createImageData(31, 31);
let n = 0;
function frame() {
  box.data.fill(n & 255);
  context.putImageData(box, (n * 7) % 609, (n * 3) % 401);
  ++n;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>
"""
IDLE_S = 10
PLAY_S = 25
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


def cpu_shares(browsers, seconds):
    """The share of one core each browser (all of its processes) used over the same `seconds`."""
    before, wall = [cpu_seconds(b.process.pid) for b in browsers], time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - wall
    return [100 * (cpu_seconds(b.process.pid) - t) / wall for b, t in zip(browsers, before)]


def click_start(b):
    if b.evaluate("!!document.getElementById('start') && !document.getElementById('start').hidden"):
        x, y = b.evaluate("""(() => { const r = document.getElementById('start').getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2]; })()""")
        for kind in ("mousePressed", "mouseReleased"):
            b.page("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def cpu_figures(origin, sites):
    """Each site in a browser of its own and the floor in another, all at once,
    so that the machine's other work weighs on them alike: the title, a
    real-time play (beside the floor), the end of the play and the results."""
    browsers = [cdp.Browser() for _ in sites]
    floor = cdp.Browser()
    try:
        for b, (_, path) in zip(browsers, sites):
            b.open(f"{origin}/{path}index.html")
            b.wait_for("document.body && document.body.dataset.started")
            click_start(b)
        floor.open(origin + "/floor.html")
        time.sleep(2)
        figures = [{} for _ in sites]
        for f, share in zip(figures, cpu_shares(browsers, IDLE_S)):
            f["title"] = share
        for b in browsers:
            b.key(" ", "Space", 0x20, " ")
        time.sleep(1)
        *plays, floor_share = cpu_shares(browsers + [floor], PLAY_S)
        for f, share in zip(figures, plays):
            f["play"] = share
        floor.open("about:blank")
        time.sleep(31 - PLAY_S)
        for f, share in zip(figures, cpu_shares(browsers, IDLE_S)):
            f["end of the play"] = share
        for b in browsers:
            b.key("Enter", "Enter", 13, "\r")
        time.sleep(2)
        for f, share in zip(figures, cpu_shares(browsers, IDLE_S)):
            f["results"] = share
    finally:
        for b in browsers + [floor]:
            b.close()
    print(f"CPU, % of one core, all of a Chromium's processes (headless, software compositing), "
          f"one Chromium each, measured at once; the floor (a 31 x 31 box put at every frame, "
          f"beside the play): {floor_share:.1f} %")
    for (label, _), f in zip(sites, figures):
        line = ", ".join(f"{what} {share:.1f} %" for what, share in f.items())
        print(f"  {label}: {line}; the play {f['play'] / floor_share:.2f} x the floor")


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
    with open(os.path.join(root, "floor.html"), "w") as f:
        f.write(FLOOR)
    sites = [("this site", "")]
    if BEFORE:
        os.mkdir(os.path.join(root, "before"))
        for name in os.listdir(BEFORE):
            os.symlink(os.path.join(BEFORE, name), os.path.join(root, "before", name))
        sites.insert(0, ("before (" + BEFORE + ")", "before/"))
    server = test_web.serve(root)
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    with cdp.Browser() as b:
        for text in web_first_frame.figures(b, web_first_frame.sites_of(SITE, BEFORE)):
            print(text)
        b.page("Network.setCacheDisabled", {"cacheDisabled": False})

        runs = []
        for _ in range(3):
            b.open(origin + "/index.html?input=play.txt")
            b.wait_for("document.body && document.body.dataset.runMs", poll=0.05)
            runs.append(float(b.evaluate("document.body.dataset.runMs")))
    cpu_figures(origin, sites)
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
