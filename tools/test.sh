#!/bin/sh
# Every test, in the ways CI runs them: a normal build, the same build with
# the engine's relocation-stress mode, and an AddressSanitizer +
# UndefinedBehaviorSanitizer build, plain and with relocation stress (there
# every old store is freed at once, so a kept address is caught on its first
# use); then a clang++ build, so that both compilers see the code with
# warnings as errors; then the library and its Fortran callers built for
# aarch64 and run under qemu (tools/cross-aarch64.sh); last the libFuzzer
# targets, a minute each (tools/fuzz.sh runs them longer).  U3_JOBS in the
# environment: build and test jobs (default: one per processor).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${U3_JOBS:-$(nproc 2>/dev/null || echo 2)}
run() { ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 600; }

echo "== normal build"
"$top/tools/setup.sh" "$top/build" -DU3_BENCH=ON
run "$top/build"

echo "== relocation stress"
U3HOST_STRESS=1 run "$top/build"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
"$top/tools/setup.sh" "$top/build-asan" -DU3_SANITIZE=ON -DU3_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run "$top/build-asan"
echo "== AddressSanitizer + UndefinedBehaviorSanitizer, relocation stress"
U3HOST_STRESS=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run "$top/build-asan"

echo "== clang++"
CC=clang CXX=clang++ "$top/tools/setup.sh" "$top/build-clang" -DU3_BENCH=OFF
run "$top/build-clang"

echo "== aarch64 cross build"
"$top/tools/cross-aarch64.sh" "$top/build-aarch64"

echo "== libFuzzer targets"
"$top/tools/fuzz.sh" 60
echo "all tests passed"
