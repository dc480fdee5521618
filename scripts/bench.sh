#!/usr/bin/env bash
# Builds and runs the core's benchmarks. The figures to read are the fitted
# growth (BigO) and its spread (RMS), not the times.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
build/bench/core_bench --benchmark_min_time=0.05 "$@"
