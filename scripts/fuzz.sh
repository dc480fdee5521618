#!/usr/bin/env bash
# Builds the fuzzers with clang's libFuzzer (with address and undefined
# behaviour checks) and runs each for a while. The core is compiled once into
# build/fuzz/core.a, the ControlConfig database code with SQLite into
# build/fuzz/db.a, each source again only when it or a header it reads has
# changed; every target links what it uses from there.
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
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -I.)
# SQLite as the native build has it, its own warnings left to it. Address
# checks only: they catch our buffers misused inside SQLite, and compiling
# it with the undefined behaviour checks as well takes half as long again.
sqlite_dir=node_modules/better-sqlite3/deps/sqlite3
sqlite_defines=(-DSQLITE_DQS=0 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION)
sqlite_flags=(-O1 -g -fsanitize=address -w "${sqlite_defines[@]}")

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

# One object, compiled in the background when stale; at most two at once.
jobs=0
compile() {
  local compiler=$1 src=$2 obj=$3
  shift 3
  stale "$obj" "${obj%.o}.d" || return 0
  mkdir -p "$(dirname "$obj")"
  "$compiler" "$@" -fsanitize=fuzzer-no-link -MMD -MF "${obj%.o}.d" -c "$src" -o "$obj" &
  jobs=$((jobs + 1))
  if [ "$jobs" -ge 2 ]; then wait -n; jobs=$((jobs - 1)); fi
}

# The core as the native build has it: every source but the ControlConfig
# database code, which goes with SQLite.
objects=()
while IFS= read -r src; do
  obj=$out/obj/${src%.cpp}.o
  objects+=("$obj")
  compile clang++ "$src" "$obj" "${flags[@]}"
done < <(find core -name '*.cpp' -not -path 'core/exchange/db/*' | sort)
db_objects=("$out/obj/sqlite3.o")
compile clang "$sqlite_dir/sqlite3.c" "$out/obj/sqlite3.o" "${sqlite_flags[@]}"
while IFS= read -r src; do
  obj=$out/obj/${src%.cpp}.o
  db_objects+=("$obj")
  compile clang++ "$src" "$obj" "${flags[@]}" "${sqlite_defines[@]}" -isystem "$sqlite_dir"
done < <(find core/exchange/db -name '*.cpp' | sort)
while [ "$jobs" -gt 0 ]; do wait -n; jobs=$((jobs - 1)); done
rm -f "$out/core.a" "$out/db.a"
ar rcs "$out/core.a" "${objects[@]}"
ar rcs "$out/db.a" "${db_objects[@]}"

for target in fuzz/*_fuzz.cpp; do
  name=$(basename "$target" .cpp)
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " $name " ]]; then continue; fi
  seeds=fuzz/seeds/${name%_fuzz}
  # A device list file needs room for deep nesting and many records, a
  # database for a few pages.
  case $name in
    device_json_fuzz) max_len=16384 ;;
    db_image_fuzz) max_len=16384 ;;
    *) max_len=4096 ;;
  esac
  # The database code comes first, so that what it uses of the core is
  # taken from core.a after it; targets without it take nothing from db.a.
  clang++ "${flags[@]}" "${sqlite_defines[@]}" -isystem "$sqlite_dir" -fsanitize=fuzzer "$target" \
    "$out/db.a" "$out/core.a" -o "$out/$name"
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
