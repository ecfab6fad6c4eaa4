#!/bin/sh
# The library on another processor: a cross build for 64-bit ARM Linux with
# Debian's cross compilers, its tests run under user-mode emulation.
#   tools/cross-aarch64.sh [BUILD_DIR]      (default: build-aarch64)
# Builds for aarch64 (cmake/aarch64-linux-gnu.cmake) the library, the engine
# stand-in, the Fortran interface, the Fortran callers of tests/fortran and
# the GoogleTest suite (GoogleTest itself compiled for aarch64 from the
# sources that Debian's libgtest-dev ships), checks that they are aarch64
# code, and runs every test under qemu-aarch64 with the target's loader and
# libraries (-L /usr/aarch64-linux-gnu): each Fortran caller must exit with 0
# and print exactly its .expected file, and the symbol checks read the
# library with the binutils of its processor.  Any failure fails the script,
# with the test's output.  Left out (U3_WORKBENCH=OFF, U3_BENCH=OFF): the
# workbench with its tests, the installation test and the benchmarks, whose
# libraries (toml++, nlohmann-json, SuiteSparse, Google Benchmark, ColPack)
# are installed for the build machine only.  Installs what it needs when it
# is missing (Debian packages, as root).
# U3_JOBS in the environment: build and test jobs (default: one per processor).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-aarch64}
triplet=aarch64-linux-gnu
toolchain=$top/cmake/$triplet.cmake
jobs=${U3_JOBS:-$(nproc 2>/dev/null || echo 2)}
start=$(date +%s)

. "$top/tools/packages.sh"
need_packages cmake make python3 libgtest-dev g++-$triplet gfortran-$triplet binutils-$triplet \
  qemu-user

# quiet LOG COMMAND...: runs the command with its output in LOG, shown when it fails.
mkdir -p "$build"
quiet() {
  log=$build/$1; shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; echo "FAILED: $* (log: $log)" >&2; exit 1; }
}

gtest=$build/googletest-install
quiet googletest.log cmake -S /usr/src/googletest -B "$build/googletest" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_INSTALL_PREFIX="$gtest"
quiet googletest.log cmake --build "$build/googletest" -j "$jobs" --target install

quiet configure.log cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DU3_WORKBENCH=OFF -DU3_BENCH=OFF -DGTest_DIR="$gtest/lib/cmake/GTest"
quiet build.log cmake --build "$build" -j "$jobs"

callers=$(cd "$top/tests/fortran" && ls *.f90 | sed 's/\.f90$//')
for f in libu3util.so libu3host.so libu3util_fortran.a tests/u3tests $(printf 'tests/%s ' $callers); do
  machines=$($triplet-readelf -h "$build/$f" | sed -n 's/^ *Machine: *//p' | sort -u)
  [ "$machines" = AArch64 ] || { echo "FAILED: $f is not aarch64 code: $machines" >&2; exit 1; }
done

ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" --timeout 600 \
  >"$build/ctest.log" 2>&1 || { cat "$build/ctest.log" >&2; echo "FAILED: tests on aarch64" >&2; exit 1; }
tail -n 3 "$build/ctest.log" | grep -v '^$'
echo "aarch64 cross build and its tests under qemu-aarch64: $(($(date +%s) - start)) s"
