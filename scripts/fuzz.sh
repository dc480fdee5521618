#!/usr/bin/env bash
# Builds the fuzzers with clang's libFuzzer (with address and undefined
# behaviour checks) in a CMake tree of their own (-DVOSTREL_FUZZ=ON, see
# fuzz/CMakeLists.txt) and runs each for a while.
#   scripts/fuzz.sh [SECONDS_EACH [TARGET...]]   (default 60, every target)
#   FUZZ_OUT=DIR scripts/fuzz.sh ...             (build there, not build/fuzz)
#   FUZZ_RUNS=N scripts/fuzz.sh ...              (stop each at N runs or the time,
#                                                 whichever comes first)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
only=("$@")
out=${FUZZ_OUT:-build/fuzz}

targets=()
for target in fuzz/*_fuzz.cpp; do
  name=$(basename "$target" .cpp)
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " $name " ]]; then continue; fi
  targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no target named ${only[*]}" >&2; exit 2; }

[ -f "$out/CMakeCache.txt" ] || cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVOSTREL_FUZZ=ON >/dev/null
cmake --build "$out" --parallel 2 --target "${targets[@]}"

for name in "${targets[@]}"; do
  seeds=fuzz/seeds/${name%_fuzz}
  # A device list file needs room for deep nesting and many records, a
  # database for a few pages.
  case $name in
    device_json_fuzz) max_len=16384 ;;
    db_image_fuzz) max_len=16384 ;;
    *) max_len=4096 ;;
  esac
  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  status=0
  # An input that takes a minute hangs (every one takes milliseconds); a
  # shorter limit is reached by a busy machine's pauses alone.
  runs=()
  if [ -n "${FUZZ_RUNS:-}" ]; then runs=(-runs="$FUZZ_RUNS"); fi
  "$out/$name" -max_total_time="$seconds" "${runs[@]}" -max_len="$max_len" -timeout=60 -print_final_stats=1 \
    -artifact_prefix="$out/" "$corpus" "$seeds" >"$out/$name.log" 2>&1 || status=$?
  grep -E "^(stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)" "$out/$name.log" || true
  grep -E "^Done [0-9]+ runs in [0-9]+ second" "$out/$name.log" || true
  if [ "$status" -ne 0 ]; then
    tail -40 "$out/$name.log"
    echo "fuzz: $name found a failing input (saved under $out/)"
    exit 1
  fi
done
