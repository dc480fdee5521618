#!/usr/bin/env bash
# Builds the fuzzers with clang's libFuzzer (with address and undefined
# behaviour checks) and runs each for a while.
#   scripts/fuzz.sh [SECONDS_EACH]      (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.)
for target in fuzz/*_fuzz.cpp; do
  name=$(basename "$target" .cpp)
  seeds=fuzz/seeds/${name%_fuzz}
  clang++ "${flags[@]}" "$target" core/model/*.cpp -o "$out/$name"
  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  status=0
  "$out/$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 -artifact_prefix="$out/" \
    "$corpus" "$seeds" >"$out/$name.log" 2>&1 || status=$?
  grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$out/$name.log" || true
  if [ "$status" -ne 0 ]; then
    tail -40 "$out/$name.log"
    echo "fuzz: $name found a failing input (saved under $out/)"
    exit 1
  fi
done
