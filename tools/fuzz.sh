#!/bin/sh
# Builds the libFuzzer targets (tests/fuzz) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60), at most
# U3_JOBS at a time (default: one per processor).  Each starts from the corpus
# kept in the repository, tests/fuzz/corpus/TARGET, which it only reads: what
# it adds goes to its working corpus build-fuzz/corpus/TARGET, and what it
# finds to build-fuzz/artifacts/TARGET/.  Prints the executions of each target
# and fails when any of them found a fault.
#   tools/fuzz.sh [SECONDS]
#
# With --update-corpus, renews the kept corpus instead: each target runs for
# SECONDS from the kept corpus and its hand-made seeds (tests/fuzz/seeds.py),
# and what it reached is minimised with libFuzzer's -merge=1 into a fresh
# folder holding those seeds, which then replaces tests/fuzz/corpus/TARGET
# (a target that finds a fault keeps its old corpus).  Commit the result.
#   tools/fuzz.sh --update-corpus [SECONDS]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
update=0
if [ "${1:-}" = --update-corpus ]; then
  update=1
  shift
fi
seconds=${1:-60}
jobs=${U3_JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$jobs" in
  '' | *[!0-9]* | 0) echo "U3_JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;;
esac
build="$top/build-fuzz"
kept="$top/tests/fuzz/corpus"
targets="fuzz_descriptors fuzz_transfers fuzz_names fuzz_text fuzz_messages fuzz_groups fuzz_attr"

CC=clang CXX=clang++ U3_BUILD_TARGET=fuzz "$top/tools/setup.sh" "$build" -DU3_FUZZ=ON \
  -DU3_SANITIZE=ON -DU3_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

fuzz() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$build/tests/fuzz/$t" "$@"
}

# Runs target $t for $seconds, in the background, into its working corpus
# (the first folder, the only one libFuzzer writes) with the other folders
# given as seeds; its log and exit status go to build-fuzz/artifacts/$t/.
start() {
  art="$build/artifacts/$t"
  mkdir -p "$1" "$art"
  rm -f "$art/rc"
  ( rc=0
    cd "$art"
    fuzz -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$art/" "$@" \
      >"$art/log" 2>&1 || rc=$?
    echo "$rc" >"$art/rc" ) &
}

# The kept corpus of $t, when there is one.
kept_of() {
  if [ -d "$kept/$t" ]; then echo "$kept/$t"; fi
}

running=0
for t in $targets; do
  if [ "$update" = 1 ]; then
    work="$build/update/$t"
    rm -rf "$work"
    python3 "$top/tests/fuzz/seeds.py" "$work/seeds" "$t"
    # shellcheck disable=SC2046 # no folder name holds a blank
    start "$work/run" $(kept_of) "$work/seeds/$t"
  else
    # shellcheck disable=SC2046
    start "$build/corpus/$t" $(kept_of)
  fi
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait

failed=0
for t in $targets; do
  art="$build/artifacts/$t"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$art/log" | tail -n 1)
  if [ "$(cat "$art/rc")" = 0 ]; then
    echo "$t: ${runs:-?} executions, no fault"
  else
    failed=1
    echo "$t: ${runs:-?} executions, FAULT FOUND (see $art/):"
    grep -E 'SUMMARY|runtime error|left behind|guard' "$art/log" | head -n 5
    continue
  fi
  if [ "$update" = 1 ]; then
    # Edge coverage only (-use_counters=0), so that the kept corpus is the
    # few inputs that reach every edge reached, beside the seeds.
    work="$build/update/$t"
    mkdir -p "$work/fresh"
    cp "$work/seeds/$t"/* "$work/fresh/"
    # shellcheck disable=SC2046
    fuzz -merge=1 -use_counters=0 "$work/fresh" "$work/run" $(kept_of) >"$work/merge.log" 2>&1 || {
      failed=1
      echo "$t: the merge failed (see $work/merge.log)"
      continue
    }
    rm -rf "${kept:?}/$t"
    mkdir -p "$kept/$t"
    cp "$work/fresh"/* "$kept/$t/"
    echo "$t: kept corpus of $(find "$kept/$t" -type f | wc -l) inputs," \
      "$(find "$work/seeds/$t" -type f | wc -l) of them hand-made seeds"
  fi
done
exit $failed
