#!/usr/bin/env python3
"""The web page's fonts: the IPA faces cut down to the characters the program
can draw.

    web_fonts.py characters                 the characters, one code point a line (U+XXXX and the character)
    web_fonts.py subset FULL.ttf DIR        writes the subset of FULL.ttf into DIR, under its
                                            name (FACES), and prints its path
    web_fonts.py check FULL.ttf SUB.ttf     fails when SUB.ttf lacks a character FULL.ttf has, or
                                            draws one of them differently

The characters are worked out from the sources, so that they cannot drift
from them: every string literal of the layers that put text into the window
(src/game, src/frame, src/screen, src/data, src/errors) and of the error texts
(errortexts/), adjacent literals joined as the compiler joins them, the bytes
decoded as the program decodes them (the C library's CP932 converter, as in
the web build's own table), and beside them ASCII, the kana (hiragana,
katakana, half-width katakana) and the full-width forms, for text the player
types. The glyphs are kept as they are in the full font (outlines, hinting,
metrics, glyph numbers), so a subset draws every character it holds with the
very pixels the full font gives.

A font cut from one under the IPA Font License is a font of its own under that
licence, and it may not bear the original's font or file name: the subsets
are named as FACES says, and the check fails on a subset that still carries
one of the full font's names."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["src/game", "src/frame", "src/screen", "src/data", "src/errors", "errortexts"]
RANGES = [
    (0x20, 0x7E),      # ASCII
    (0x3040, 0x309F),  # hiragana
    (0x30A0, 0x30FF),  # katakana
    (0xFF00, 0xFFEF),  # full-width forms and half-width katakana
]

_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|\s+|.', re.S)
_ESCAPE = re.compile(rb'\\(x[0-9A-Fa-f]+|[0-7]{1,3}|.)', re.S)
_SIMPLE = {b"n": 10, b"r": 13, b"t": 9, b"a": 7, b"b": 8, b"f": 12, b"v": 11, b"0": 0}


def literal_bytes(body):
    """The bytes of a C++ string literal's body (between its quotes)."""
    raw = body.encode("utf-8")

    def one(m):
        e = m.group(1)
        if e[:1] == b"x":
            return bytes([int(e[1:], 16) & 0xFF])
        if e[:1].isdigit() and e[:1] not in (b"8", b"9"):
            return bytes([int(e, 8) & 0xFF])
        return bytes([_SIMPLE[e]]) if e in _SIMPLE else e

    return _ESCAPE.sub(one, raw)


def literals(text):
    """The string literals of C++ source `text`, adjacent ones joined: (bytes,
    whether written in UTF-8 rather than as Shift_JIS escapes)."""
    out, current, utf8, joining = [], None, False, False
    for m in _TOKEN.finditer(text):
        token = m.group(0)
        if token.startswith('"'):
            piece = literal_bytes(token[1:-1])
            if current is not None and joining:
                current += piece
            else:
                if current is not None:
                    out.append((current, utf8))
                current, utf8 = piece, False
            utf8 = utf8 or not token.isascii()
            joining = True
        elif token.isspace() or token.startswith("//") or token.startswith("/*"):
            continue
        else:
            joining = False
    if current is not None:
        out.append((current, utf8))
    return out


def _cp932_decoder():
    sys.path.insert(0, os.path.join(ROOT, "scripts"))
    import cp932_table  # the same converter as the web build's table
    handle = cp932_table.converter("UTF-8", "CP932")

    def decode(data):
        text = cp932_table.convert(handle, data)
        return text.decode("utf-8") if text is not None else None
    return decode


def program_characters(root=ROOT):
    """{character: first source file} of every character the program's texts hold."""
    decode = _cp932_decoder()
    found = {}
    for directory in SOURCE_DIRS:
        for base, _, files in os.walk(os.path.join(root, directory)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for data, utf8 in literals(text):
                    chars = data.decode("utf-8") if utf8 else shift_jis_characters(data, decode)
                    for c in (c for c in chars if c.isprintable()):
                        found.setdefault(c, os.path.relpath(path, root))
    return found


def shift_jis_characters(data, decode):
    """The printable characters of Shift_JIS bytes (bytes that do not decode are left out)."""
    i = 0
    while i < len(data):
        b = data[i]
        size = 2 if (0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC) and i + 1 < len(data) else 1
        text = decode(data[i:i + size])
        if text is not None and len(text) == 1 and text.isprintable():
            yield text
        i += size


# The full faces' file names: their subsets' file names and font names
# (English, and Japanese where the full font has a Japanese name).
FACES = {
    "ipam.ttf": ("bomp-mincho.ttf", "BOMP Web Mincho", "BOMP Web 明朝"),
    "ipag.ttf": ("bomp-gothic.ttf", "BOMP Web Gothic", "BOMP Web ゴシック"),
}
# The name records that name the font itself (family, unique name, full name,
# PostScript name, typographic and WWS family and style, variations prefix).
_FONT_NAME_IDS = (1, 3, 4, 6, 16, 17, 18, 21, 22, 25)
_WINDOWS_JAPANESE = (3, 0x411)  # (platform, language) of the Japanese names


def wanted_code_points(root=ROOT):
    points = {ord(c) for c in program_characters(root)}
    for first, last in RANGES:
        points.update(range(first, last + 1))
    return sorted(points)


def subset(full, out):
    from fontTools import subset as ftsubset
    options = ftsubset.Options()
    # Everything of the kept glyphs stays: their numbers, outlines, hinting
    # and metrics, the font's names and its global tables.
    options.retain_gids = True
    options.hinting = True
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.layout_features = ["*"]
    options.glyph_names = True
    options.legacy_kern = True
    options.prune_unicode_ranges = False
    options.recalc_bounds = False
    options.recalc_timestamp = False
    options.drop_tables = []
    font = ftsubset.load_font(full, options)
    subsetter = ftsubset.Subsetter(options)
    subsetter.populate(unicodes=wanted_code_points())
    subsetter.subset(font)
    rename(font, *FACES[os.path.basename(full)][1:])
    ftsubset.save_font(font, out, options)


def rename(font, family, japanese_family):
    """Gives `font` the names of its subset: the family, its full and unique
    names and its PostScript name; its copyright and licence stay."""
    names = font["name"]
    version = names.getDebugName(5) or ""
    for record in names.names:
        if record.nameID not in _FONT_NAME_IDS:
            continue
        japanese = (record.platformID, record.langID) == _WINDOWS_JAPANESE
        text = {1: japanese_family if japanese else family,
                4: japanese_family if japanese else family,
                3: f"{family} {version}".strip(),
                6: family.replace(" ", "")}.get(record.nameID)
        if text is None:
            # Typographic names and the like: the subset's family says all.
            text = family if record.nameID in (16, 21) else record.toUnicode()
        record.string = text


# The header fields that size and place every glyph.
_GLOBAL_FIELDS = {
    "head": ["unitsPerEm", "flags"],
    "hhea": ["ascent", "descent", "lineGap"],
    "OS/2": ["version", "usWinAscent", "usWinDescent", "sTypoAscender", "sTypoDescender", "sTypoLineGap",
             "fsSelection"],
}


def _outline(glyf, name):
    """What FreeType reads of a glyph: its points, contours, flags, components and instructions."""
    g = glyf[name]
    g.expand(glyf)
    if g.isComposite():
        parts = [(c.glyphName, c.flags, getattr(c, "x", None), getattr(c, "y", None),
                  getattr(c, "transform", None)) for c in g.components]
        return ("composite", parts, g.program.getBytecode() if hasattr(g, "program") else b"")
    if g.numberOfContours == 0:
        return ("empty",)
    return ("simple", list(g.coordinates), list(g.endPtsOfContours), [f & 1 for f in g.flags],
            g.program.getBytecode())


def differences(full_path, subset_path, points, needed=()):
    """What the subset lacks or draws differently, for the code points
    `points`; a code point of `needed` the full font lacks too is one."""
    from fontTools.ttLib import TTFont
    full, sub = TTFont(full_path, lazy=True), TTFont(subset_path, lazy=True)
    problems = []
    for table, fields in _GLOBAL_FIELDS.items():
        for field in fields:
            if getattr(full[table], field) != getattr(sub[table], field):
                problems.append(f"{table}.{field} differs")
    for table in ("fpgm", "prep", "cvt ", "gasp"):
        if table in full and (table not in sub or full[table].compile(full) != sub[table].compile(sub)):
            problems.append(f"table {table} differs")
    full_names = {r.toUnicode() for r in full["name"].names if r.nameID in (1, 4, 6)}
    for record in sub["name"].names:
        if record.nameID in _FONT_NAME_IDS and any(n in record.toUnicode() for n in full_names):
            problems.append(f"name {record.nameID} {record.toUnicode()!r} is the full font's")
    full_map, sub_map = full.getBestCmap(), sub.getBestCmap()
    full_glyf, sub_glyf = full["glyf"], sub["glyf"]
    for point in points:
        if point not in full_map:
            if point in needed:
                problems.append(f"U+{point:04X} {chr(point)} is in no glyph of the full font either")
            continue
        name = full_map[point]
        if sub_map.get(point) != name:
            problems.append(f"U+{point:04X} {chr(point)} is missing")
            continue
        same = (_outline(full_glyf, name) == _outline(sub_glyf, name) and
                full["hmtx"][name] == sub["hmtx"][name])
        if "vmtx" in full:
            same = same and full["vmtx"][name] == sub["vmtx"][name]
        if not same:
            problems.append(f"U+{point:04X} {chr(point)} is drawn differently")
    return problems


def main(argv):
    if argv[:1] == ["characters"]:
        for c, where in sorted(program_characters().items()):
            print(f"U+{ord(c):04X} {c} {where}")
        return 0
    if argv[:1] == ["subset"] and len(argv) == 3:
        out = os.path.join(argv[2], FACES[os.path.basename(argv[1])][0])
        subset(argv[1], out)
        print(out)
        return 0
    if argv[:1] == ["check"] and len(argv) == 3:
        problems = differences(argv[1], argv[2], wanted_code_points(), {ord(c) for c in program_characters()})
        for p in problems:
            print(f"{argv[2]}: {p}", file=sys.stderr)
        return 1 if problems else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
