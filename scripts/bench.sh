#!/usr/bin/env bash
# Builds, then runs the benchmarks: the core's (Google Benchmark; the figures
# to read are the fitted growth, BigO, and its spread, RMS, not the times),
# then the page's in headless Chromium (each user action's median with a
# small and with a site-sized library, and their ratio; the start-up with a
# site stored against an empty one, also in the real window where there is a
# display), and the FLASH.cfg scan. First, the sizes:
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
node bench/page_bench.mjs
node bench/cfg_scan_bench.mjs
node bench/startup_bench.mjs   # the real window only where there is a display
