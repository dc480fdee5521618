#!/usr/bin/env bash
# Sets up, builds and opens the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here, so the window cannot open."
  echo "Built: build/shell/vostrel (the program) and build/page/index.html (the page, which also opens in Chromium or Edge)."
  exit 0
fi
exec build/shell/vostrel
