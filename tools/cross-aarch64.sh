#!/bin/sh
# The library on another processor: a cross build for 64-bit ARM Linux with
# Debian's cross compilers, run under user-mode emulation.
#   tools/cross-aarch64.sh [BUILD_DIR]      (default: build-aarch64)
# Builds the library, the engine stand-in, the Fortran interface and the
# Fortran callers of the tests (tests/fortran) for aarch64
# (cmake/aarch64-linux-gnu.cmake), checks that each is aarch64 code, checks
# the library's symbol table with the cross binutils as the suite does on the
# build machine (the list of exports; no export reached through the dynamic
# symbol table), then runs every caller under qemu-aarch64 with the target's
# loader and libraries (-L /usr/aarch64-linux-gnu): each must exit with 0 and
# print exactly its .expected file, else the script fails, showing the
# difference.  The workbench, the GoogleTest suite and the benchmarks are not
# built (U3_SUITE=OFF): their libraries (toml++, nlohmann-json, SuiteSparse,
# GoogleTest, Google Benchmark, ColPack) are installed for the build machine
# only.  Installs what it needs when it is missing (Debian packages, as root).
# U3_JOBS in the environment: build jobs (default: one per processor).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-aarch64}
triplet=aarch64-linux-gnu
jobs=${U3_JOBS:-$(nproc 2>/dev/null || echo 2)}
start=$(date +%s)

installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}
need=""
for pkg in cmake make python3 g++-$triplet gfortran-$triplet binutils-$triplet qemu-user; do
  installed "$pkg" || need="$need $pkg"
done
if [ -n "$need" ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing:$need"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $need >/dev/null 2>&1 || {
      apt-get update -q >/dev/null
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q $need >/dev/null
    }
  else
    echo "missing packages:$need (run as root, or install them)" >&2
    exit 1
  fi
fi

mkdir -p "$build"
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/$triplet.cmake" -DU3_SUITE=OFF \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }

callers=$(cd "$top/tests/fortran" && ls *.f90 | sed 's/\.f90$//')
for f in libu3util.so libu3host.so libu3util_fortran.a $callers; do
  machines=$($triplet-readelf -h "$build/$f" | sed -n 's/^ *Machine: *//p' | sort -u)
  [ "$machines" = AArch64 ] || { echo "$f is not aarch64 code: $machines" >&2; exit 1; }
done

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
lib=$build/libu3util.so
$triplet-nm -D --defined-only "$lib" >"$tmp/dynsym"
$triplet-nm --defined-only "$lib" >"$tmp/symtab"
$triplet-objdump -R "$lib" >"$tmp/relocs"
"$top/tests/check_exports.sh" --lists "$tmp/dynsym" "$tmp/symtab" "$top/symbols/u3util.symbols" \
  "$top/include/u3util.h" "$build/fortran/u3util.f90"
"$top/tests/check_self_calls.sh" --lists "$tmp/relocs" "$tmp/dynsym" "$top/symbols/u3util.symbols"

status=0
for name in $callers; do
  rc=0
  qemu-aarch64 -L /usr/$triplet "$build/$name" >"$tmp/$name.out" 2>"$tmp/$name.err" || rc=$?
  if [ $rc -ne 0 ]; then
    echo "FAILED: $name on aarch64 exited with $rc" >&2
    cat "$tmp/$name.out" "$tmp/$name.err" >&2
    status=1
  elif ! diff -u "$top/tests/fortran/$name.expected" "$tmp/$name.out" >"$tmp/$name.diff"; then
    echo "FAILED: $name on aarch64 printed other than tests/fortran/$name.expected:" >&2
    cat "$tmp/$name.diff" >&2
    status=1
  else
    echo "$name on aarch64: as expected"
  fi
done
[ $status -eq 0 ] || exit 1
echo "aarch64 cross build: $(echo $callers | wc -w) Fortran callers right under qemu-aarch64 ($(($(date +%s) - start)) s)"
