#!/usr/bin/env python3
"""A small web server for the site scripts/build-web.sh makes:

    web_server.py DIR PORT        serves DIR on 127.0.0.1:PORT

A file that has a gzip copy beside it (FILE.gz, made by the build) is sent as
that copy, with Content-Encoding: gzip, to a browser that takes gzip; the
module and the manifest go with their own media types."""
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".ttf": "font/ttf", ".svg": "image/svg+xml"}


def takes_gzip(header):
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        if name.strip().lower() in ("gzip", "*"):
            q = params.strip()
            try:
                return not (q.startswith("q=") and float(q[2:]) == 0)
            except ValueError:
                return False
    return False


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    quiet = False

    def translate_path(self, path):
        local = super().translate_path(path)
        self.compressed_from = None
        if os.path.isdir(local) and path.split("?", 1)[0].endswith("/"):
            local = os.path.join(local, "index.html")
        if takes_gzip(self.headers.get("Accept-Encoding")) and os.path.isfile(local + ".gz"):
            self.compressed_from = local
            return local + ".gz"
        return local

    def guess_type(self, path):
        if getattr(self, "compressed_from", None) and path == self.compressed_from + ".gz":
            path = self.compressed_from
        return TYPES.get(os.path.splitext(path)[1]) or super().guess_type(path)

    def end_headers(self):
        if getattr(self, "compressed_from", None):
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


def server(directory, port=0, quiet=False):
    """A threading server of `directory` on 127.0.0.1 (port 0: any free one), not yet serving."""
    handler = type("Handler", (SiteHandler,), {"quiet": quiet})
    return http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), lambda *a, **k: handler(*a, directory=directory, **k))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with server(sys.argv[1], int(sys.argv[2])) as s:
        print(f"BOMP: http://127.0.0.1:{s.server_address[1]}/", flush=True)
        try:
            s.serve_forever()
        except KeyboardInterrupt:
            pass
