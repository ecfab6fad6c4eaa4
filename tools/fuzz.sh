#!/bin/sh
# Builds the libFuzzer targets (tests/fuzz) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60), all at
# once.  Each keeps its corpus in build-fuzz/corpus/TARGET and writes what
# it finds to build-fuzz/artifacts/TARGET/.  Prints the executions of each
# target and fails when any of them found a fault.
#   tools/fuzz.sh [SECONDS]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$top/build-fuzz"
targets="fuzz_descriptors fuzz_transfers fuzz_names fuzz_text fuzz_messages fuzz_groups fuzz_attr"

CC=clang CXX=clang++ U3_BUILD_TARGET=fuzz "$top/tools/setup.sh" "$build" -DU3_FUZZ=ON \
  -DU3_SANITIZE=ON -DU3_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

for t in $targets; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  ( rc=0
    cd "$build/artifacts/$t"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$build/tests/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" >"$build/artifacts/$t/log" 2>&1 ||
      rc=$?
    echo "$rc" >"$build/artifacts/$t/rc" ) &
done
wait

failed=0
for t in $targets; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/artifacts/$t/log" | tail -n 1)
  if [ "$(cat "$build/artifacts/$t/rc")" = 0 ]; then
    echo "$t: ${runs:-?} executions, no fault"
  else
    failed=1
    echo "$t: ${runs:-?} executions, FAULT FOUND (see $build/artifacts/$t/):"
    grep -E 'SUMMARY|runtime error|left behind|guard' "$build/artifacts/$t/log" | head -n 5
  fi
done
exit $failed
