#!/bin/sh
# install.sh BUILD_DIR PREFIX LIBDIR: installs the build into a fresh PREFIX,
# then checks what an installed tree must not carry over from its build:
# every installed ELF file is free of run paths into the build or source
# tree, and each shared library has a versioned SONAME.
set -eu
build=$1 prefix=$2 libdir=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >"$build/install-test.log" || {
  cat "$build/install-test.log"; exit 1; }

fail=0
for f in $(find "$prefix" -type f); do
  readelf -h "$f" >/dev/null 2>&1 || continue
  paths=$(readelf -d "$f" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
  case ":$paths:" in
    *"$build"*|*"$src"*) echo "$f: run path into the build: $paths"; fail=1 ;;
  esac
done
for lib in libu3util libu3host; do
  so=$(readelf -d "$prefix/$libdir/$lib.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  case "$so" in
    "$lib.so."[0-9]*) [ -e "$prefix/$libdir/$so" ] || { echo "$lib: no file $so"; fail=1; } ;;
    *) echo "$lib.so: SONAME '$so' is not versioned"; fail=1 ;;
  esac
done
exit $fail
