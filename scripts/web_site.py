#!/usr/bin/env python3
"""Finishes the web site scripts/build-web.sh has put together in DIR:

    web_site.py DIR

- the service worker (sw.js) gets the site's version, a hash of every file
  it serves, and their list: a new build is a new cache, and the browser
  takes the new version when it is served;
- the loader (loader.js) gets the sizes of the files it fetches, for its
  progress bar;
- the PNG icons, which the web build's own writer keeps uncompressed, are
  deflated (the same pixels in a fraction of the bytes);
- every file that compresses gets a gzip copy beside it (FILE.gz), which
  scripts/serve-web.sh and servers that look for such copies send to a
  browser that takes gzip."""
import gzip
import hashlib
import json
import os
import struct
import sys
import zlib

# What the loader fetches before the game starts (the module's own loader
# bomp.js comes with the page).
LOADED = ["bomp.wasm", "fonts/bomp-mincho.ttf", "fonts/bomp-gothic.ttf"]
NOT_CACHED = {"sw.js"}
SIZES_MARK = "/* sizes: filled in by the build */ {}"
VERSION_MARK = "/* version: filled in by the build */ 'unbuilt'"
FILES_MARK = "/* files: filled in by the build */ []"


def site_files(site):
    out = []
    for base, _, files in os.walk(site):
        for name in files:
            relative = os.path.relpath(os.path.join(base, name), site).replace(os.sep, "/")
            if not relative.endswith(".gz"):
                out.append(relative)
    return sorted(out)


def fill(path, mark, value):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if text.count(mark) != 1:
        sys.exit(f"web_site: {path} does not hold the mark {mark!r} once")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(mark, value))


def deflate_png(path):
    """Rewrites the PNG file at `path` with its image data deflated."""
    with open(path, "rb") as f:
        data = f.read()
    chunks, pos = [], 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    image = zlib.compress(zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT")), 9)
    out = bytearray(data[:8])
    for kind, body in chunks:
        if kind == b"IDAT":
            if image is None:
                continue
            body, image = image, None
        out += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(out)


def compress(site, files):
    for relative in files:
        path = os.path.join(site, relative)
        with open(path, "rb") as f:
            data = f.read()
        packed = gzip.compress(data, 9, mtime=0)
        if len(packed) < len(data) * 0.9:
            with open(path + ".gz", "wb") as f:
                f.write(packed)


def main(site):
    for name in site_files(site):
        if name.endswith(".png"):
            deflate_png(os.path.join(site, name))
    sizes = {name: os.path.getsize(os.path.join(site, name)) for name in LOADED}
    fill(os.path.join(site, "loader.js"), SIZES_MARK, json.dumps(sizes))
    cached = [name for name in site_files(site) if name not in NOT_CACHED]
    digest = hashlib.sha256()
    for name in cached:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    sw = os.path.join(site, "sw.js")
    fill(sw, VERSION_MARK, json.dumps(digest.hexdigest()[:16]))
    fill(sw, FILES_MARK, json.dumps(cached))
    compress(site, site_files(site))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
