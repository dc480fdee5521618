#!/usr/bin/env bash
# Configures and builds everything: native core and tests, the WebAssembly
# core, the bundled page and the shell; then the Windows program
# (build/windows/vostrel.exe, cross-built with mingw-w64, the same page inside).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs   # Emscripten's JS tools find their modules there
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja
cmake --build build

# The Windows program: linked with mingw-w64 and checked to stand alone.
scripts/check_windows.sh
