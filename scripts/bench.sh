#!/usr/bin/env bash
# Builds, then runs the benchmarks: the core's (Google Benchmark; the figures
# to read are the fitted growth, BigO, and its spread, RMS, not the times),
# then the page's in headless Chromium (each user action's median with a
# small and with a site-sized library, and their ratio).
#   scripts/bench.sh [core benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
build/bench/core_bench --benchmark_min_time=0.05 "$@"
node bench/page_bench.mjs
node bench/cfg_scan_bench.mjs
