#!/bin/bash
# The resources of the packaged program as Windows reads them: bomp.exe of
# bomp-windows.zip has the program icon in 16, 24, 32, 48 and 256 pixels,
# the version information in Japanese and in English, a manifest with the
# common controls and per-monitor DPI awareness (and no UTF-8 code page),
# and no debugging sections; bomperrtext.dll has its version information.
# Then the unzipped game in its real window under Xvfb: the icon Wine hands
# to the window manager (_NET_WM_ICON, taken from the window class's icons)
# is the program icon, pixel for pixel against bomp.ico.
# Usage: resources.sh WINE-RUN WINEPREFIX BOMP-WINDOWS.ZIP TESTS-DIR RESOURCE-PROBE.EXE BOMP.ICO OBJDUMP
wine_run=$(realpath "$1")
prefix=$(realpath "$2")
zip=$(realpath "$3")
probe=$(realpath "$5")
ico=$(realpath "$6")
objdump=$7
unpacked=$(mktemp -d)
(cd "$unpacked" && unzip -q "$zip") || { echo "FAIL: cannot unzip $zip"; rm -rf "$unpacked"; exit 1; }
set -- "$unpacked/BOMP/bomp.exe" "$4"
source "$(dirname "$0")/../desktop/xsession.bash"
trap 'cleanup; rm -rf "$unpacked"' EXIT
need wine python3
# Wine's drive Z: is the root of the file system.
probe() { "$wine_run" --prefix "$prefix" "$probe" "Z:${1//\//\\}" | tr -d '\r'; }

exe_resources=$(probe "$bomp") || fail "resource_probe failed on bomp.exe"
has() { grep -qxF -- "$2" <<<"$1" || fail "bomp.exe: no \"$2\" in: $1"; }
has "$exe_resources" "icons 16x16x4 24x24x4 32x32x4 48x48x4 256x256x4"
has "$exe_resources" "extracted 1 32x32 16x16"
has "$exe_resources" "version 1.0.0.0"
has "$exe_resources" "string 041104b0 FileDescription ぽ に ら て"
has "$exe_resources" "string 040904b0 FileDescription BOMP"
has "$exe_resources" "string 041104b0 OriginalFilename bomp.exe"
has "$exe_resources" "string 040904b0 ProductVersion 1.0.0"
manifest=$(grep '^manifest ' <<<"$exe_resources")
for part in '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
            '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
            'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
            '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
  grep -qF -- "$part" <<<"$manifest" || fail "the manifest lacks $part"
done
! grep -q activeCodePage <<<"$manifest" || fail "the manifest asks for a code page"
echo "bomp.exe: icons of 16 to 256 pixels, version 1.0.0.0 in Japanese and English, the manifest"

dll_resources=$(probe "$unpacked/BOMP/bomperrtext.dll") || fail "resource_probe failed on the library"
grep -qxF "string 041104b0 FileDescription BOMP の実行時エラーの説明文" <<<"$dll_resources" ||
  fail "bomperrtext.dll: no Japanese version strings in: $dll_resources"
grep -qxF "string 040904b0 OriginalFilename bomperrtext.dll" <<<"$dll_resources" ||
  fail "bomperrtext.dll: no English version strings in: $dll_resources"
echo "bomperrtext.dll: version information"

for file in bomp.exe bomperrtext.dll; do
  sections=$("$objdump" -h "$unpacked/BOMP/$file") || fail "$objdump cannot read $file"
  ! grep -q '\.debug' <<<"$sections" || fail "$file in the zip has debugging sections"
done
echo "bomp.exe in the zip: stripped, $(stat -c %s "$bomp") bytes"

# The running game's window icon, as the window manager gets it.
start_x
end_wine_server "$prefix"
start_exe "$work/run"
icon=
for _ in $(seq 100); do
  icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON 2>/dev/null | grep '= ') && break
  sleep 0.05
done
[ -n "$icon" ] || fail "the window has no _NET_WM_ICON"
read -r -d '' compare_icons <<'EOF'
import struct, sys

def frames(path):  # side -> ARGB pixels, top row first, of a 4-bit icon file
    data = open(path, 'rb').read()
    found = {}
    for i in range(struct.unpack_from('<H', data, 4)[0]):
        side, _, _, _, _, _, size, offset = struct.unpack_from('<BBBBHHII', data, 6 + 16 * i)
        side = side or 256
        palette = [struct.unpack_from('<BBBB', data, offset + 40 + 4 * c) for c in range(16)]
        row = (side * 4 + 31) // 32 * 4
        bits = offset + 40 + 64
        pixels = []
        for y in reversed(range(side)):
            for x in range(side):
                byte = data[bits + y * row + x // 2]
                b, g, r, _ = palette[byte >> 4 if x % 2 == 0 else byte & 15]
                pixels.append(0xFF000000 | r << 16 | g << 8 | b)
        found[side] = pixels
    return found

want = frames(sys.argv[1])
values = [int(v) for v in sys.stdin.read().replace(',', ' ').split()]
seen = []
while values:
    width, height = values[0], values[1]
    pixels, values = values[2:2 + width * height], values[2 + width * height:]
    if width != height or width not in want or pixels != want[width]:
        sys.exit(f'the window icon of {width} x {height} differs from the program icon')
    seen.append(width)
if 32 not in seen:
    sys.exit(f'the window has no 32 x 32 icon, only {seen}')
print('window icon: the program icon, ' + ' and '.join(f'{s} x {s}' for s in seen))
EOF
python3 -c "$compare_icons" "$ico" <<<"${icon#*= }" || fail "the window's icon is not the program icon"
kill "$bomp_pid" 2>/dev/null
WINEPREFIX="$prefix" wineserver -k 2>/dev/null
echo PASS
