#!/usr/bin/env bash
# Builds the Windows program with Debian's mingw-w64 into
# build/windows/vostrel.exe (the page packed by the native build, which
# must have run: scripts/build.sh does both) and checks that the file
# stands alone: it imports nothing but libraries every Windows has.
#
#   scripts/check_windows.sh --sdk DIR
# checks instead, by hand, that the sources also compile (syntax and types)
# against the WebView2 SDK's own header, as MSVC release builds use it; DIR
# holds the SDK's WebView2.h (build/native/include of the NuGet package).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --sdk ]; then
  headers=${2:?usage: $0 --sdk DIR_WITH_WebView2.h}
  [ -f "$headers/WebView2.h" ] || { echo "$0: $headers/WebView2.h missing" >&2; exit 2; }
  # WebView2.h includes "EventToken.h", which mingw spells in lower case;
  # nlohmann/json is lent alone rather than the host's whole include folder.
  shim=$(mktemp -d)
  trap 'rm -rf "$shim"' EXIT
  ln -s /usr/x86_64-w64-mingw32/include/eventtoken.h "$shim/EventToken.h"
  ln -s /usr/include/nlohmann "$shim/nlohmann"
  status=0
  for source in shell/platform/windows/*.cpp shell/front/*.cpp; do
    echo "check: $source"
    x86_64-w64-mingw32-g++-posix -std=c++20 -fsyntax-only -Wall -Wextra -Wno-unknown-pragmas -Werror=return-type \
      -DUNICODE -D_UNICODE -DNOMINMAX -DWIN32_LEAN_AND_MEAN -D_WIN32_WINNT=0x0A00 -DVOSTREL_WEBVIEW2_SDK \
      -I. -I"$headers" -isystem "$shim" -I.deps/brotli-1.0.9/c/include "$source" || status=1
  done
  exit $status
fi

packed=$PWD/build/generated/packed_pages.cpp
[ -f "$packed" ] || { echo "$0: $packed missing: build the native side first (scripts/build.sh)" >&2; exit 2; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null || command -v x86_64-w64-mingw32-g++ >/dev/null ||
  { echo "$0: needs mingw-w64 (Debian: g++-mingw-w64-x86-64; scripts/setup.sh installs it)" >&2; exit 2; }

if [ ! -f build/windows/CMakeCache.txt ]; then
  cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DVOSTREL_PAGE=OFF -DVOSTREL_TESTS=OFF -DVOSTREL_PACKED_PAGES="$packed"
fi
cmake --build build/windows

# The system's own libraries, present on every Windows the runtime supports.
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|comdlg32|comctl32|dwmapi|version|uxtheme|msvcrt)\.dll$'
exe=build/windows/vostrel.exe
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
foreign=$(tr 'A-Z' 'a-z' <<<"$imports" | grep -Ev "$system_dlls" || true)
if [ -n "$foreign" ]; then
  echo "$0: $exe imports libraries Windows does not have: $foreign" >&2
  exit 1
fi
echo "check_windows: $exe ($(stat -c %s "$exe") bytes) imports $(tr '\n' ' ' <<<"$imports")"
