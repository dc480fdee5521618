#!/usr/bin/env bash
# Builds the Windows program with Debian's mingw-w64 into
# build/windows/vostrel.exe (the page packed by the native build, which
# must have run: scripts/build.sh does both) and checks that the file
# stands alone: it imports nothing but libraries every Windows has.
set -euo pipefail
cd "$(dirname "$0")/.."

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
