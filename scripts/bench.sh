#!/usr/bin/env bash
# Builds, then runs the benchmarks: the core's (Google Benchmark; the figures
# to read are the fitted growth, BigO, and its spread, RMS, not the times),
# then the page's in headless Chromium and in the real window (each user
# action's median with a small and with a site-sized library, and their
# ratio; the start-up with a site stored against an empty one), and the
# FLASH.cfg scan. First, the sizes:
# the page plain and packed as the executable holds it, and the executable.
#   scripts/bench.sh [core benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
node -e "
const { readFileSync, statSync } = require('node:fs');
const zlib = require('node:zlib');
const page = readFileSync('build/page/index.html');
const packed = zlib.brotliCompressSync(page, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_LGWIN]: 24 } });
console.log('page: ' + page.length + ' bytes, ' + packed.length + ' packed; executable: ' + statSync('build/shell/vostrel').size + ' bytes');
"
build/bench/core_bench --benchmark_min_time=0.05 "$@"
# The real window needs a display: where there is none, Xvfb's, as for the
# tests.
windowed() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
  else
    "$@"
  fi
}
windowed node bench/page_bench.mjs
node bench/cfg_scan_bench.mjs
windowed node bench/startup_bench.mjs
