"""The web page's first visit, in headless Chromium: the time from opening the
page to its first frame and the bytes transferred until then, on 127.0.0.1
and on a 2 Mbit/s line of 5 ms each way (DevTools' network emulation). Each
visit is a first one: the origin's storage, service worker and HTTP cache are
cleared before it.

    python3 bench/web_first_frame.py SITE_DIR [BEFORE_SITE_DIR]

With BEFORE_SITE_DIR (a site of an earlier build, served as the earlier
scripts/serve-web.sh served it: python3 -m http.server, no compression) both
are measured side by side in the same browser. bench/web_figures.py prints
the same figures."""
import http.server
import os
import statistics
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import cdp  # noqa: E402
import web_server  # noqa: E402

LINES = [
    ("127.0.0.1", {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}, 5),
    ("2 Mbit/s, 5 ms", {"offline": False, "latency": 5, "downloadThroughput": 2e6 / 8,
                        "uploadThroughput": 2e6 / 8}, 3),
]


class PlainHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site, compressed):
    if compressed:
        server = web_server.server(site, quiet=True)
    else:
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), lambda *a, **k: PlainHandler(*a, directory=site, **k))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def first_visit(b, origin, line):
    """(ms to the first frame, bytes transferred until then) of one first visit."""
    b.open("about:blank")
    b.page("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
    b.page("Network.enable")
    b.page("Network.clearBrowserCache")
    b.page("Network.setCacheDisabled", {"cacheDisabled": True})
    b.page("Network.emulateNetworkConditions", line)
    b.events.clear()
    b.open(origin + "/index.html")
    ms = float(b.wait_for("document.body && document.body.dataset.firstFrameMs", timeout=300, poll=0.05))
    b.page("Network.emulateNetworkConditions", LINES[0][1])
    transferred = sum(e["params"]["encodedDataLength"] for e in b.events
                      if e.get("method") == "Network.loadingFinished" and e.get("sessionId") == b.session)
    return ms, transferred


def figures(b, sites):
    """Lines of text: the first visits of each (label, site dir, compressed) on each line."""
    out = []
    servers = [(label, serve(site, compressed)) for label, site, compressed in sites]
    try:
        for line_name, line, visits in LINES:
            for label, server in servers:
                origin = f"http://127.0.0.1:{server.server_address[1]}"
                runs = [first_visit(b, origin, line) for _ in range(visits)]
                times = [ms for ms, _ in runs]
                out.append(f"first frame, {line_name}, {label}: {statistics.median(times):.0f} ms "
                           f"(median of {visits}; {min(times):.0f} to {max(times):.0f}), "
                           f"{statistics.median(n for _, n in runs) / 1e6:.2f} MB transferred")
    finally:
        for _, server in servers:
            server.shutdown()
    return out


def sites_of(site, before):
    sites = [("after", site, True)]
    if before:
        sites.insert(0, ("before", before, False))
    return sites


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    with cdp.Browser() as browser:
        for text in figures(browser, sites_of(os.path.abspath(sys.argv[1]),
                                              os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None)):
            print(text, flush=True)
