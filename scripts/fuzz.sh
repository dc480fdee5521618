#!/usr/bin/env bash
# Builds the fuzzers with clang's libFuzzer (with address and undefined
# behaviour checks) and runs each for a while. The core is compiled once into
# build/fuzz/core.a, each source again only when it or a header it reads has
# changed; every target links what it uses from there.
#   scripts/fuzz.sh [SECONDS_EACH]      (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -I.)

# An object is stale when it is missing or older than its source or any
# header its dependency file names (or a header that has gone away).
stale() {
  local obj=$1 dep=$2 file
  [ -f "$obj" ] && [ -f "$dep" ] || return 0
  for file in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$dep"); do
    [ -e "$file" ] && [ ! "$file" -nt "$obj" ] || return 0
  done
  return 1
}

# The core as the native build has it: every source but the ControlConfig
# database code, which goes with SQLite.
objects=()
jobs=0
while IFS= read -r src; do
  obj=$out/obj/${src%.cpp}.o
  objects+=("$obj")
  stale "$obj" "${obj%.o}.d" || continue
  mkdir -p "$(dirname "$obj")"
  clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -MMD -MF "${obj%.o}.d" -c "$src" -o "$obj" &
  jobs=$((jobs + 1))
  if [ "$jobs" -ge 2 ]; then wait -n; jobs=$((jobs - 1)); fi
done < <(find core -name '*.cpp' -not -path 'core/exchange/db/*' | sort)
while [ "$jobs" -gt 0 ]; do wait -n; jobs=$((jobs - 1)); done
rm -f "$out/core.a"
ar rcs "$out/core.a" "${objects[@]}"

for target in fuzz/*_fuzz.cpp; do
  name=$(basename "$target" .cpp)
  seeds=fuzz/seeds/${name%_fuzz}
  # A device list file needs room for deep nesting and many records.
  case $name in
    device_json_fuzz) max_len=16384 ;;
    *) max_len=4096 ;;
  esac
  clang++ "${flags[@]}" -fsanitize=fuzzer "$target" "$out/core.a" -o "$out/$name"
  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  status=0
  "$out/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/" "$corpus" "$seeds" >"$out/$name.log" 2>&1 || status=$?
  grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$out/$name.log" || true
  if [ "$status" -ne 0 ]; then
    tail -40 "$out/$name.log"
    echo "fuzz: $name found a failing input (saved under $out/)"
    exit 1
  fi
done
