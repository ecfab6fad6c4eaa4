#!/bin/sh
# Line and branch coverage of the whole test suite: builds with g++'s
# --coverage in its own tree (build-coverage, a Debug build, so that lines
# are as written), runs every ctest test, and prints the lines and branches
# run of each folder of the library (frame/, base/, streams/, equations/,
# numeric/, eo/), of the stand-in (host/) and of the workbench (workbench/), summed over
# their sources and headers by gcovr.  Branches are counted without those
# that only unwind an exception and those gcc marks unreachable.  A figure,
# not a gate: low coverage fails nothing; the script fails only when a test
# fails (after printing the figures).  Not run by tools/test.sh.
#   tools/coverage.sh
# U3_JOBS in the environment: build and test jobs (default: one per processor).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-coverage"
jobs=${U3_JOBS:-$(nproc 2>/dev/null || echo 2)}

# gcovr summarises gcov's counts; installed as tools/setup.sh installs the rest.
. "$top/tools/packages.sh"
command -v gcovr >/dev/null 2>&1 || need_packages gcovr

CC=gcc CXX=g++ "$top/tools/setup.sh" "$build" -DU3_COVERAGE=ON -DU3_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug

# The counts of this run only.
find "$build" -name '*.gcda' -delete
tests=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 >"$build/ctest.log" 2>&1 ||
  tests=$?
tail -n 3 "$build/ctest.log" | sed -n '/tests passed/p'

# Every source and header of the tree outside tests/, bench/ and the build
# trees (generated files are the build's).
gcovr --root "$top" --object-directory "$build" -j "$jobs" \
  --exclude "$top/tests/" --exclude "$top/bench/" --exclude "$top/build[^/]*/" \
  --exclude-throw-branches --exclude-unreachable-branches \
  --json-summary "$build/coverage.json" >"$build/gcovr.log" 2>&1 || {
  echo "gcovr failed (see $build/gcovr.log)" >&2
  exit 1
}

# Summed per top-level folder, the layers in the order they run.
python3 - "$build/coverage.json" <<'EOF'
import json
import sys

order = ["frame", "base", "streams", "equations", "numeric", "eo", "host", "workbench"]
sums = {}
for f in json.load(open(sys.argv[1]))["files"]:
    folder = f["filename"].split("/", 1)[0] if "/" in f["filename"] else "(top)"
    s = sums.setdefault(folder, [0, 0, 0, 0])
    s[0] += f["line_covered"]
    s[1] += f["line_total"]
    s[2] += f["branch_covered"]
    s[3] += f["branch_total"]

def pct(a, b):
    return f"{100.0 * a / b:5.1f}%" if b else "    -"

print(f"{'folder':<12}{'lines':>8}{'of':>8}{'':>8}{'branches':>10}{'of':>8}{'':>8}")
library = [0, 0, 0, 0]
for folder in sorted(sums, key=lambda d: (order.index(d) if d in order else len(order), d)):
    s = sums[folder]
    print(f"{folder + '/':<12}{s[0]:>8}{s[1]:>8}{pct(s[0], s[1]):>8}"
          f"{s[2]:>10}{s[3]:>8}{pct(s[2], s[3]):>8}")
    if folder in ("include", "frame", "base", "streams", "equations", "numeric", "eo"):
        library = [a + b for a, b in zip(library, s)]
print(f"{'library':<12}{library[0]:>8}{library[1]:>8}{pct(library[0], library[1]):>8}"
      f"{library[2]:>10}{library[3]:>8}{pct(library[2], library[3]):>8}")
EOF
if [ "$tests" != 0 ]; then
  echo "some tests failed (see $build/ctest.log): the figures are of a failing run" >&2
fi
exit "$tests"
