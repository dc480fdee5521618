#!/usr/bin/env bash
# The Windows program under Wine, in a fresh Wine prefix of its own (made
# here, removed at the end). Needs an X display (scripts/test.sh runs it in
# xvfb-run), Wine and icoutils, and the build: build/windows/
# vostrel.exe with the stand-in runtime beside it, build/page/program/index.html.
#   1. resources: icon group, version block and manifest read back (wrestool);
#   2. started without a WebView2 runtime: the Russian message on standard
#      error and in a box titled "Vostrel" (read and answered here), status 1;
#   3. against the stand-in runtime (tests/windows/standin/), installed where
#      the runtime is looked for: the scenario's checks, then status 0;
#   4. the stand-in installed per user, in a folder of its own: found; a
#      close while the page is loaded again after a crash ends the program;
#   5. three crashes of the page within a minute: told, status 1;
#   6. a second start hands its file to the running program and ends;
#   7. one that finds the data folder held and no window to answer says so.
set -euo pipefail
cd "$(dirname "$0")/../.."

exe=$PWD/build/windows/vostrel.exe
standin=$PWD/build/windows/standin/EmbeddedBrowserWebView.dll
reader=$PWD/build/windows/standin/box_reader.exe
page=$PWD/build/page/program/index.html
for f in "$exe" "$standin" "$reader" "$page"; do
  [ -f "$f" ] || { echo "windows: $f missing (scripts/build.sh builds it)" >&2; exit 2; }
done

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: the prefix is made without asking to install them.
# A program that crashes ends at once, without Wine's debugger.
export WINEDLLOVERRIDES="${VOSTREL_WINE_OVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
# Wine reads the program's command line and file names in the locale's
# character set: UTF-8, whatever this machine's.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  # VOSTREL_KEEP_WINE=1 keeps the prefix, the record and the logs to look at.
  if [ -n "${VOSTREL_KEEP_WINE:-}" ]; then echo "windows: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

failed=0
fail() {
  echo "FAIL windows: $*"
  failed=$((failed + 1))
}
winpath() { printf 'Z:%s' "${1//\//\\}"; }

echo "windows: resources"
python3 tests/windows/resources_test.py "$exe" || fail "resources"

echo "windows: making a Wine prefix"
wine wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; fail "wineboot"; exit 1; }
wineserver -w

echo "windows: started without a runtime"
expected="Для работы Vostrel нужна среда Microsoft Edge WebView2 Runtime.

Установите её (на Windows 10 и 11 она обычно уже есть) и запустите программу снова.

Код ошибки: 0x80070002"
wine "$exe" 2>"$work/stderr" &
pid=$!
# The box is read and answered as a user would (tests/windows/box_reader).
wine "$reader" Vostrel >"$work/box" || { fail "no message box titled Vostrel"; wineserver -k; }
status=0
wait "$pid" || status=$?
[ "$status" = 1 ] || fail "exit status $status without a runtime, expected 1"
# The box holds the text alone; Wine's own lines may surround it on standard
# error, where the program's text stands whole.
python3 - "$work/box" "$work/stderr" "$expected" <<'EOF' || fail "the missing runtime's message"
import sys
box = open(sys.argv[1], encoding="utf-8", errors="replace").read()
stderr = open(sys.argv[2], encoding="utf-8", errors="replace").read()
expected = sys.argv[3]
if box != expected:
    print("the box said:\n" + box)
    sys.exit(1)
if expected + "\n" not in stderr:
    print("standard error was:\n" + stderr)
    sys.exit(1)
EOF

echo "windows: against the stand-in runtime"
# Installed as the runtime's installer does machine-wide: its version in the
# client key (the 32-bit view), its files in the version's folder.
version=120.0.2210.91
client='{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
cat >"$work/runtime.reg" <<EOF
REGEDIT4

[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\Clients\\$client]
"pv"="$version"
EOF
wine regedit /S "$(winpath "$work/runtime.reg")"
folder="$WINEPREFIX/drive_c/Program Files (x86)/Microsoft/EdgeWebView/Application/$version/EBWebView/x64"
mkdir -p "$folder"
cp "$standin" "$folder/"
mkdir -p "$work/files"
printf '{"format":"vostrel"}' >"$work/files/дано.vostrel"
export VOSTREL_STANDIN_LOG VOSTREL_STANDIN_PAGE VOSTREL_STANDIN_FILES
VOSTREL_STANDIN_LOG=$(winpath "$work/standin.log")
VOSTREL_STANDIN_PAGE=$(winpath "$page")
VOSTREL_STANDIN_FILES=$(winpath "$work/files")
status=0
timeout 180 wine "$exe" "$(winpath "$work/files/дано.vostrel")" 2>"$work/stderr" || status=$?
touch "$work/standin.log"
grep -E '^(PASS|FAIL)' "$work/standin.log" | sed 's/^/  /'
grep -q '^START' "$work/standin.log" || fail "the program did not load the stand-in runtime"
grep -q '^FAIL' "$work/standin.log" && fail "the stand-in's checks"
grep -q '^END' "$work/standin.log" || fail "the scenario did not end with the window's close"
[ "$status" = 0 ] || { fail "exit status $status after a normal close, expected 0"; cat "$work/stderr"; }

echo "windows: a runtime installed for the user alone, in a folder of its own"
# (The same user as above, whose last theme was dark.)
# The per-user client key, and the runtime's folder written in its client
# state (where the machine-wide installation above had none).
cat >"$work/runtime.reg" <<EOF
REGEDIT4

[-HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\Clients\\$client]

[HKEY_CURRENT_USER\\Software\\Microsoft\\EdgeUpdate\\Clients\\$client]
"pv"="$version"

[HKEY_CURRENT_USER\\Software\\Microsoft\\EdgeUpdate\\ClientState\\$client]
"EBWebView"="C:\\\\Runtime\\\\$version"
EOF
wine regedit /S "$(winpath "$work/runtime.reg")"
rm -rf "$WINEPREFIX/drive_c/Program Files (x86)/Microsoft/EdgeWebView"
mkdir -p "$WINEPREFIX/drive_c/Runtime/$version/EBWebView/x64"
cp "$standin" "$WINEPREFIX/drive_c/Runtime/$version/EBWebView/x64/"
VOSTREL_STANDIN_LOG=$(winpath "$work/user.log")
status=0
VOSTREL_STANDIN_SCENARIO=start timeout 60 wine "$exe" 2>"$work/stderr" || status=$?
touch "$work/user.log"
grep -E '^PASS (the remembered|a close while)' "$work/user.log" | sed 's/^/  /' || true
grep -q '^START' "$work/user.log" || fail "the per-user runtime was not found"
grep '^FAIL' "$work/user.log" && fail "the stand-in's checks with the per-user runtime"
grep -q '^END' "$work/user.log" || fail "no close with the per-user runtime"
[ "$status" = 0 ] || fail "exit status $status with the per-user runtime, expected 0"

echo "windows: three crashes of the page within a minute"
VOSTREL_STANDIN_LOG=$(winpath "$work/crashes.log")
status=0
VOSTREL_STANDIN_SCENARIO=crashes timeout 60 wine "$exe" 2>"$work/stderr" || status=$?
touch "$work/crashes.log"
grep -E '^PASS (the third|the page is not)' "$work/crashes.log" | sed 's/^/  /' || true
grep '^FAIL' "$work/crashes.log" && fail "the stand-in's checks of the crashes"
grep -q '^END' "$work/crashes.log" || fail "no end after three crashes"
[ "$status" = 1 ] || fail "exit status $status after three crashes, expected 1"
grep -q 'Страница программы трижды за минуту завершилась сбоем' "$work/stderr" || fail "the crashes not told on standard error"

echo "windows: a second start hands its file to the running program"
VOSTREL_STANDIN_LOG=$(winpath "$work/second.log")
VOSTREL_STANDIN_SCENARIO=handover timeout 120 wine "$exe" 2>"$work/stderr" &
first=$!
for _ in $(seq 1 240); do
  grep -q '^READY' "$work/second.log" 2>/dev/null && break
  kill -0 "$first" 2>/dev/null || break
  sleep 0.25
done
status=0
timeout 60 wine "$exe" "$(winpath "$work/files/дано.vostrel")" 2>>"$work/stderr" || status=$?
[ "$status" = 0 ] || fail "exit status $status of the second start, expected 0"
status=0
wait "$first" || status=$?
touch "$work/second.log"
grep '^PASS' "$work/second.log" | grep -v 'start-up\|environment' | sed 's/^/  /' || true
[ "$(grep -c '^START' "$work/second.log")" = 1 ] || fail "the second start did not hand over (it started a runtime of its own)"
grep '^FAIL' "$work/second.log" && fail "the stand-in's checks of the hand-over"
grep -q '^END' "$work/second.log" || fail "no close after the hand-over"
[ "$status" = 0 ] || fail "exit status $status of the running program after the hand-over, expected 0"

echo "windows: a second start that cannot hand over"
# The data folder's lock held by a program that answers nothing (here a
# plain lock holder on this side of Wine, whose locks Wine shares).
lockfile="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/com.kelvar.vostrel/instance.lock"
python3 -c '
import fcntl, sys, time
with open(sys.argv[1], "a+b") as f:
    fcntl.lockf(f, fcntl.LOCK_EX, 1, 0)
    open(sys.argv[2], "w").close()
    time.sleep(120)
' "$lockfile" "$work/held" &
holder=$!
for _ in $(seq 1 100); do [ -f "$work/held" ] && break; sleep 0.1; done
[ -f "$work/held" ] || fail "the data folder's lock could not be held"
wine "$exe" 2>"$work/stderr" &
pid=$!
wine "$reader" Vostrel >"$work/box" || { fail "no message box for a second start that cannot hand over"; wineserver -k; }
status=0
wait "$pid" || status=$?
kill "$holder" 2>/dev/null || true
[ "$status" = 1 ] || fail "exit status $status of a second start that cannot hand over, expected 1"
[ "$(cat "$work/box")" = "Vostrel уже запущен." ] || fail "the box said: $(cat "$work/box")"
grep -q 'Vostrel уже запущен\.' "$work/stderr" || fail "not told on standard error: $(cat "$work/stderr")"

if [ "$failed" -gt 0 ]; then
  echo "windows: $failed failed"
  exit 1
fi
echo "windows: all passed ($(grep -c '^PASS' "$work/standin.log") checks against the stand-in)"
