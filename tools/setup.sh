#!/bin/sh
# Installs what the build needs when it is missing (Debian packages, as root),
# then configures and builds one tree.
#   tools/setup.sh BUILD_DIR [cmake options...]
# U3_JOBS in the environment: build jobs (default: one per processor).
# U3_BUILD_TARGET, when set, builds only that target.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift

. "$top/tools/packages.sh"

# The fuzz build also needs libFuzzer for clang.
fuzz=""
case " $* " in *" -DU3_FUZZ=ON "*) fuzz="libclang-rt-14-dev" ;; esac
# The grouping benchmark compares the engine stand-in's column grouping with
# ColPack's colourings, and the AD benchmark the AD header with ADOL-C's
# forward vector mode; both are installed for the benchmarks only.
bench=""
case " $* " in *" -DU3_BENCH=ON "*) bench="libcolpack-dev libadolc-dev" ;; esac
# The workbench reads its cases with toml++, writes its summary with nlohmann-json, and
# solves and analyses with SuiteSparse (KLU, CXSparse), and names the dependent equations of a
# singular system by Eigen's singular value decomposition.
workbench="libtomlplusplus-dev nlohmann-json3-dev libsuitesparse-dev libeigen3-dev"
need_packages cmake make g++ gfortran clang python3 binutils pkgconf libgtest-dev libgmock-dev \
  libbenchmark-dev $workbench $fuzz $bench

jobs=${U3_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$top" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$jobs" ${U3_BUILD_TARGET:+--target "$U3_BUILD_TARGET"}
