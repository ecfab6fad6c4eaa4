#!/bin/sh
# The main job: build, then run the workbench on a case (the bundled default
# case, a heated mixer, when none is given).
#   tools/main.sh [CASE_FILE]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh" "$top/build" -DU3_BENCH=OFF
exec "$top/build/workbench/u3run" "$@"
