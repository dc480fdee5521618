#!/usr/bin/env bash
# Sets up, builds and runs every test: native core and shell front (CTest),
# a short fuzzing run, the page in headless Chromium, the real shell window
# under Xvfb, the icons' check, and the Windows program under Wine (its
# link is part of the build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

echo "== native tests"
ctest --test-dir build --output-on-failure -j2

echo "== fuzzing (a short run; scripts/fuzz.sh runs longer)"
scripts/fuzz.sh 20

echo "== icons"
/usr/bin/python3 tests/icons/check_icons.py

echo "== page in Chromium"
node --test --test-concurrency=1 tests/page/

echo "== shell window under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" node --test --test-concurrency=1 tests/shell/

# The Windows program under Wine, in a fresh prefix, against the stand-in
# runtime; its own time is printed, as Wine's first start of a prefix is
# the slow part.
echo "== windows"
windows_start=$SECONDS
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" tests/windows/run.sh
echo "== windows ($((SECONDS - windows_start)) s)"
