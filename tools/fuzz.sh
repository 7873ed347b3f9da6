#!/bin/sh
# Builds the libFuzzer targets with clang-14 (ASan, UBSan, coverage) in build-fuzz and runs them.
#   tools/fuzz.sh build                     build the targets only
#   tools/fuzz.sh run SECONDS [TARGET...]   fuzz each target for SECONDS of wall time, all at once
#                                           at nice 19, each from its corpus in tests/fuzz/corpus
#   tools/fuzz.sh merge [TARGET...]         minimise the corpora: keep only inputs that add coverage
#                                           and the inputs named fault_* (each once broke the game)
# Every target starts from its kept corpus; new inputs go to build-fuzz/corpus/<target>, crashes to
# build-fuzz/findings/<target>, and logs to build-fuzz/logs/<target>.log. The last lines of a log
# hold the executions ("stat::number_of_executed_units") and the coverage (cov, ft).
# Needs clang-14 and libclang-rt-14-dev (Debian).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${TANDEM_FUZZ_BUILD:-$ROOT/build-fuzz}
TARGETS_ALL="level_play level_save trigger_texts config_files input_script"
CORPUS=$ROOT/tests/fuzz/corpus
DICTS=$ROOT/tests/fuzz/dict

build() {
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTANDEM_FUZZ=ON -DTANDEM_BENCH=OFF >/dev/null
  for t in $TARGETS_ALL; do set -- "$@" --target "fuzz_$t"; done
  cmake --build "$BUILD" -j"${JOBS:-2}" "$@"
}

# Options common to every run: limits that catch hangs and runaway memory, the target's dictionary.
# The timeout is generous since the targets run at nice 19 on a machine that may be busy.
options() {
  t=$1
  echo "-max_len=16384 -timeout=120 -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 \
-dict=$DICTS/$t.dict"
}

# Fuzzes one target until the deadline; after a crash (saved in findings/) it starts again.
fuzz_until() {
  t=$1; deadline=$2; round=0
  while [ "$(date +%s)" -lt "$deadline" ]; do
    round=$((round + 1))
    left=$((deadline - $(date +%s)))
    # shellcheck disable=SC2046
    nice -n 19 "$BUILD/fuzz_$t" $(options "$t") -max_total_time="$left" \
      -artifact_prefix="$BUILD/findings/$t/" "$BUILD/corpus/$t" "$CORPUS/$t" \
      >"$BUILD/logs/$t.$round.log" 2>&1 || true
  done
  # The processor time the target's rounds took (user and system), which a busy machine makes
  # smaller than the wall time.
  times >"$BUILD/logs/$t.cpu"
}

# Processor seconds of a target's rounds, from the shell's "times" line ("1m2.50s 0m3.10s").
cpu_seconds() {
  tail -1 "$BUILD/logs/$1.cpu" | awk '{ s = 0
    for (i = 1; i <= 2; i++) { split($i, a, "m"); sub("s", "", a[2]); s += a[1] * 60 + a[2] }
    printf "%d", s }'
}

# Executions of a target: the last progress line of every round, summed.
executions() {
  t=$1; total=0
  for log in "$BUILD/logs/$t".[0-9]*.log; do
    n=$(grep -aoE "^#[0-9]+" "$log" | tail -1 | tr -d '#')
    total=$((total + ${n:-0}))
  done
  echo "$total"
}

run() {
  seconds=$1; shift
  [ $# -eq 0 ] && set -- $TARGETS_ALL
  mkdir -p "$BUILD/logs"
  deadline=$(($(date +%s) + seconds))
  pids=""
  for t in "$@"; do
    mkdir -p "$BUILD/corpus/$t" "$BUILD/findings/$t" "$CORPUS/$t"
    rm -f "$BUILD/logs/$t".[0-9]*.log
    fuzz_until "$t" "$deadline" &
    pids="$pids $!"
    echo "fuzz_$t: for ${seconds}s, logs $BUILD/logs/$t.N.log"
  done
  for p in $pids; do wait "$p"; done
  for t in "$@"; do
    last=$(ls -t "$BUILD/logs/$t".[0-9]*.log | head -1)
    echo "== $t: $(executions "$t") executions in $(cpu_seconds "$t") s of processor time;" \
      "$(grep -aE "^#[0-9]+" "$last" | tail -1)"
    ls "$BUILD/findings/$t"
  done
}

# Rebuilds the kept corpus of each target from itself and the new inputs, keeping only the inputs
# that add coverage.
merge() {
  [ $# -eq 0 ] && set -- $TARGETS_ALL
  for t in "$@"; do
    fresh=$(mktemp -d)
    # shellcheck disable=SC2046
    # Inputs named fault_* once broke the game; they stay whether they add coverage or not.
    faults=$(mktemp -d)
    mv "$CORPUS/$t"/fault_* "$faults"/ 2>/dev/null || true
    # Edges only (no hit counts, no comparisons): the fewest inputs that reach every branch.
    nice -n 19 "$BUILD/fuzz_$t" $(options "$t") -merge=1 -use_counters=0 -use_cmp=0 \
      -use_value_profile=0 "$fresh" "$CORPUS/$t" \
      "$BUILD/corpus/$t" >"$BUILD/logs/$t.merge.log" 2>&1
    rm -f "$CORPUS/$t"/*
    cp "$fresh"/* "$CORPUS/$t"/
    mv "$faults"/* "$CORPUS/$t"/ 2>/dev/null || true
    rm -rf "$fresh" "$faults"
    echo "$t: $(ls "$CORPUS/$t" | wc -l) files, $(du -sk "$CORPUS/$t" | cut -f1) KB"
  done
}

case "${1:-}" in
  build) build ;;
  run) shift; [ $# -ge 1 ] || { echo "usage: $0 run SECONDS [TARGET...]" >&2; exit 2; }; run "$@" ;;
  merge) shift; merge "$@" ;;
  *) echo "usage: $0 build | run SECONDS [TARGET...] | merge [TARGET...]" >&2; exit 2 ;;
esac
