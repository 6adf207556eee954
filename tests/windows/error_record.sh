#!/usr/bin/env bash
# A score file that cannot be read ("score" a directory) ends the run at the
# results screen with its report, under Wine as on Linux: exit code 0, and the
# error record in HKEY_CURRENT_USER\Software\BOMP\LastError holds the same
# values as the Linux build's runtime.ini, numbers as REG_DWORD and the
# Japanese texts intact (read through regedit's UTF-16 export).
#   error_record.sh WINE-RUN WINEPREFIX BOMP.EXE LINUX-BOMP
set -euo pipefail
source "$(dirname "$0")/../support/lib.bash"
wine_run="$(realpath "$1")" prefix="$(realpath "$2")" exe="$(realpath "$3")" linux="$4"
[ -x "$linux" ] || skip "no Linux build at $linux"
linux="$(realpath "$linux")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() { "$wine_run" --prefix "$prefix" "$@"; }

cp "$fixtures/whole_play.txt" "$work/input.txt"
mkdir -p "$work/linux/score" "$work/windows/score"

(cd "$work/linux" && XDG_CONFIG_HOME="$work/config" "$linux" --headless --input ../input.txt >/dev/null 2>&1) ||
  fail "the Linux run failed"
run reg delete 'HKCU\Software\BOMP\LastError' /f >/dev/null 2>&1 || true
(cd "$work/windows" && run "$exe" --headless --input ../input.txt >/dev/null 2>&1) ||
  fail "the Windows run failed (exit $?)"

linux_value() { sed -n '/^\[LastError\]/,/^\[/p' "$work/config/bomp/runtime.ini" | sed -n "s/^$1=//p" | head -n 1; }
run regedit /E "$work/record.reg" 'HKEY_CURRENT_USER\Software\BOMP\LastError' >/dev/null 2>&1 ||
  fail "no error record in the registry"
iconv -f UTF-16LE -t UTF-8 "$work/record.reg" | tr -d '\r' >"$work/record.txt"
windows_value() { sed -n "s/^\"$1\"=//p" "$work/record.txt" | head -n 1; }

for name in LINE CODE FUNC INFO APIERR; do
  want=$(linux_value "$name")
  [ -n "$want" ] || continue
  got=$(windows_value "$name")
  [[ "$got" == dword:* ]] || fail "$name is no REG_DWORD: $got"
  [ $((16#${got#dword:})) = "$want" ] || fail "$name: Windows $((16#${got#dword:})), Linux $want"
done
for name in MODL MODE RTL; do
  want=$(linux_value "$name")
  got=$(windows_value "$name")
  [ "$got" = "\"$want\"" ] || fail "$name: Windows $got, Linux \"$want\""
done
[ -n "$(windows_value TIME)" ] || fail "no TIME"
line=$(linux_value LINE)
[ "$line" = 112 ] || [ "$line" = 113 ] || fail "the error was at statement $line, not at the read"
echo "error $(linux_value CODE) at statement $line recorded alike: $(grep -c = "$work/record.txt") values"
echo PASS
