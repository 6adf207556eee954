#!/bin/bash
# The toolkit lives in the desktop module (libbomp-desktop.so): bomp itself
# needs no Qt library, a headless run loads neither the module nor Qt, and a
# window run finds the module beside the program or, installed, in
# ../lib/bomp/ of the program's real path. A missing or broken module is one
# line on standard error naming the file and the loader's reason, and exit
# status 1, for the window and for the fault box alike.
# Usage: module_loading.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need ldd timeout
build=$(dirname "$bomp")
module=$build/libbomp-desktop.so
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 "$bomp" 2>&1 |
    grep -q 'built without the desktop backend'; then
  skip "bomp is built without the desktop backend"
fi
[ -f "$module" ] || fail "no libbomp-desktop.so beside $bomp"

ldd "$bomp" | grep -i 'libQt' && fail "bomp needs Qt libraries itself"
ldd "$module" | grep -q 'libQt6Widgets' || fail "the module does not need Qt 6 Widgets"
echo "bomp needs no Qt library; the module does"

mkdir -p "$work/headless"
printf 'at 0 close\n' >"$work/headless/close.txt"
(cd "$work/headless" && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/headless/ld" \
  XDG_CONFIG_HOME="$work/headless/config" "$bomp" --headless --input close.txt) ||
  fail "the headless run failed"
cat "$work"/headless/ld.* >"$work/headless/loaded"
grep -q 'file=libc\.so' "$work/headless/loaded" || fail "LD_DEBUG told nothing of the run's loading"
if grep -E 'file=[^ ]*(libQt|bomp-desktop)' "$work/headless/loaded"; then
  fail "the headless run loaded the module or Qt"
fi
echo "a headless run loads neither the module nor Qt"

# A copy of bomp in DIR (with the module as given, or none).
#   copy_bomp DIR [MODULE-FILE]
copy_bomp() {
  mkdir -p "$1"
  cp "$bomp" "$1/bomp"
  [ $# -lt 2 ] || cp "$2" "$1/libbomp-desktop.so"
}

# The one-line failure of a copy: exit status 1, one line on stderr that
# holds every given text.
#   expect_failure WHAT COMMAND... -- TEXT...
expect_failure() {
  local what=$1 status=0 command=()
  shift
  while [ "$1" != -- ]; do command+=("$1"); shift; done
  shift
  env QT_QPA_PLATFORM=offscreen timeout 30 "${command[@]}" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" = 1 ] || fail "$what: exit status $status, want 1: $(cat "$work/err.txt")"
  [ "$(wc -l <"$work/err.txt")" = 1 ] || fail "$what: want one line on stderr, got: $(cat "$work/err.txt")"
  local text
  for text in "$@"; do
    grep -qF -- "$text" "$work/err.txt" || fail "$what: '$text' is not in: $(cat "$work/err.txt")"
  done
  echo "$what: $(cat "$work/err.txt")"
}

copy_bomp "$work/alone"
expect_failure "no module" "$work/alone/bomp" -- \
  "bomp: the desktop backend is missing" "$work/alone/libbomp-desktop.so" "$work/lib/bomp/libbomp-desktop.so"
expect_failure "no module for the fault box" "$work/alone/bomp" --fault-box title text -- \
  "bomp: the desktop backend is missing" "$work/alone/libbomp-desktop.so"
cp "$0" "$work/garbage.so"  # text, no ELF file
copy_bomp "$work/garbage" "$work/garbage.so"
expect_failure "a module that is no library" "$work/garbage/bomp" -- \
  "cannot load the desktop backend $work/garbage/libbomp-desktop.so: " "$work/garbage/libbomp-desktop.so: invalid ELF header"
errtext=$(find "$build" -name libbomperrtext.so -type f | head -n 1)
[ -n "$errtext" ] || fail "no libbomperrtext.so in the build"
copy_bomp "$work/stranger" "$errtext"
expect_failure "a library that is no module" "$work/stranger/bomp" -- \
  "cannot load the desktop backend $work/stranger/libbomp-desktop.so: it has no entry point BompDesktopModule"
# A module of another build: its table is of another interface.
if command -v c++ >/dev/null; then
  cat >"$work/other.cpp" <<'CODE'
struct Table { int version; void* makePlatform; void* showFaultBox; };
static const Table table{999, nullptr, nullptr};
extern "C" const Table* BompDesktopModule() { return &table; }
CODE
  c++ -shared -fPIC -o "$work/other.so" "$work/other.cpp" || fail "cannot build the other module"
  copy_bomp "$work/other" "$work/other.so"
  expect_failure "a module of another build" "$work/other/bomp" -- \
    "cannot load the desktop backend $work/other/libbomp-desktop.so: it was built for another version of the program (interface 999, this one needs 1)"
fi
mkdir -p "$work/dangling"
cp "$bomp" "$work/dangling/bomp"
ln -s "$work/nowhere.so" "$work/dangling/libbomp-desktop.so"
expect_failure "a link to no file" "$work/dangling/bomp" -- \
  "cannot load the desktop backend $work/dangling/libbomp-desktop.so: " "No such file"

# The installed layout, started through a link from elsewhere: the module
# is found from the program's real path.
start_x
mkdir -p "$work/inst/bin" "$work/inst/lib/bomp" "$work/links"
cp "$bomp" "$work/inst/bin/bomp"
cp "$module" "$work/inst/lib/bomp/libbomp-desktop.so"
ln -s "$work/inst/bin/bomp" "$work/links/bomp"
bomp=$work/links/bomp
start_bomp "$work/game"
grep -q "$work/inst/lib/bomp/libbomp-desktop.so" "/proc/$bomp_pid/maps" ||
  fail "the window run did not load the installed module"
grep -q 'libQt6Widgets' "/proc/$bomp_pid/maps" || fail "the window run did not load Qt"
echo "installed: the window opens with the module from lib/bomp/"
echo PASS
