#!/bin/sh
# The main job: build, then run the example block on the bundled default case.
#   tools/main.sh [CASE_FILE]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh" "$top/build" -DU3_BENCH=OFF
exec "$top/build/examples/u3block" "${1:-$top/examples/default.case}"
