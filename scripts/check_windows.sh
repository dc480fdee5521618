#!/usr/bin/env bash
# Checks the Windows back end's sources against Microsoft's own WebView2
# headers with the mingw-w64 compiler (syntax and types only: nothing is
# linked or run). By hand, on a machine that has the headers:
#   scripts/check_windows.sh DIR_WITH_WebView2.h
# DIR holds WebView2.h and WebView2EnvironmentOptions.h, as in the SDK's
# build/native/include. Needs g++-mingw-w64-x86-64.
set -euo pipefail
cd "$(dirname "$0")/.."

headers=${1:-}
if [ -z "$headers" ] || [ ! -f "$headers/WebView2.h" ]; then
  echo "usage: $0 DIR   (DIR holds the WebView2 SDK's WebView2.h)" >&2
  exit 2
fi
compiler=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
if [ -z "$compiler" ]; then
  echo "$0: needs the mingw-w64 C++ compiler (Debian: g++-mingw-w64-x86-64)" >&2
  exit 2
fi

# WebView2.h includes "EventToken.h", which mingw spells in lower case; the
# platform-free front needs only nlohmann/json and Brotli's headers from the
# host, so those two are lent alone rather than the host's whole include.
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
sysroot=$("$compiler" -print-sysroot 2>/dev/null || true)
for dir in "$sysroot/usr/x86_64-w64-mingw32/include" /usr/x86_64-w64-mingw32/include; do
  if [ -f "$dir/eventtoken.h" ]; then ln -s "$dir/eventtoken.h" "$shim/EventToken.h"; break; fi
done
[ -e "$shim/EventToken.h" ] || { echo "$0: mingw's eventtoken.h not found" >&2; exit 2; }
for lib in nlohmann brotli; do
  [ -d "/usr/include/$lib" ] || { echo "$0: /usr/include/$lib missing (nlohmann-json3-dev, libbrotli-dev)" >&2; exit 2; }
  ln -s "/usr/include/$lib" "$shim/$lib"
done

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wno-unknown-pragmas -Werror=return-type
  -DUNICODE -D_UNICODE -DNOMINMAX -DWIN32_LEAN_AND_MEAN -D_WIN32_WINNT=0x0A00
  -I. -I"$headers" -isystem "$shim")
status=0
for source in shell/platform/windows/*.cpp shell/front/*.cpp; do
  echo "check: $source"
  "$compiler" "${flags[@]}" "$source" || status=1
done
exit $status
