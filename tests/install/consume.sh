#!/bin/sh
# consume.sh find-package|pkg-config: builds programs outside the tree
# against the installed package, as a user would, and runs them.
#   C:       tests/install/c_caller.c           (u3util, u3host)
#   C++:     tests/install/data_caller.cpp      (the stand-in's set-up API)
#   Fortran: tests/fortran/<U3_FORTRAN_PROGRAMS> (module u3util)
#   a model: U3_MODEL, run by the installed u3run (check on the default case
#            with the model's library as its block's model)
#   the installed example models, the C splitter, the C++ heater and flash
#            drum (with model_block.hpp) and the Fortran mixer (with the
#            module u3run_model), each built with -Wall -Wextra -Werror,
#            checked by the installed u3run on its installed case, then solved
#            there (--json), and its solution recomputed by check_solution.py,
#            independently of the library, from the printed stream table and
#            from the results' JSON
# Each output is compared with the expected one kept beside its source.
# With find-package, also: the installed u3run on its default case, the data
# directory set by U3HOST_DATA_DIR, and an installed tree moved elsewhere.
# Environment: U3_PREFIX, U3_LIBDIR, U3_DATADIR and U3_MODELDIR (relative to
# the prefix),
# U3_WORK (a scratch directory), U3_TESTS (tests/), U3_FORTRAN_PROGRAMS,
# U3_MODEL (a model's source), U3_DEFAULT_EXPECTED (u3run's output on its
# default case), CC,
# CXX, FC, U3_FLAGS (compile and link flags, such as the sanitizers'),
# U3_GENERATOR.
set -eu
mode=$1
rm -rf "$U3_WORK/$mode"
mkdir -p "$U3_WORK/$mode"
cd "$U3_WORK/$mode"
work=$(pwd -P)
prefix=$(cd "$U3_PREFIX" && pwd -P)

case $mode in
find-package)
  cmake -S "$U3_TESTS/install/consumer" -B "$work" -G "$U3_GENERATOR" \
    -DCMAKE_PREFIX_PATH="$U3_PREFIX" -DU3_TESTS="$U3_TESTS" \
    -DU3_FORTRAN_PROGRAMS="$U3_FORTRAN_PROGRAMS" -DU3_MODEL="$U3_MODEL" \
    -DU3_EXAMPLES="$U3_PREFIX/$U3_DATADIR/examples" \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_Fortran_COMPILER="$FC" \
    -DCMAKE_C_FLAGS="$U3_FLAGS" -DCMAKE_CXX_FLAGS="$U3_FLAGS" -DCMAKE_Fortran_FLAGS="$U3_FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$U3_FLAGS" >configure.log 2>&1 || { cat configure.log; exit 1; }
  cmake --build "$work" >build.log 2>&1 || { cat build.log; exit 1; }
  ;;
pkg-config)
  export PKG_CONFIG_PATH="$U3_PREFIX/$U3_LIBDIR/pkgconfig"
  libdir=$(pkg-config --variable=libdir u3util)
  # shellcheck disable=SC2046,SC2086  # the flags are lists of words
  {
    # The engine first: it is kept although the library that needs it follows.
    "$CC" $U3_FLAGS $(pkg-config --cflags u3host u3util) "$U3_TESTS/install/c_caller.c" \
      -o c_caller $(pkg-config --libs u3host u3util) -Wl,-rpath,"$libdir"
    "$CXX" -std=c++20 $U3_FLAGS $(pkg-config --cflags u3host) "$U3_TESTS/install/data_caller.cpp" \
      -o data_caller $(pkg-config --libs u3host) -Wl,-rpath,"$libdir"
    for name in $(echo "$U3_FORTRAN_PROGRAMS" | tr ';' ' '); do
      "$FC" $U3_FLAGS $(pkg-config --variable=fflags u3util-fortran) \
        $(pkg-config --cflags u3util-fortran) "$U3_TESTS/fortran/$name.f90" -o "$name" \
        $(pkg-config --libs u3util-fortran u3host) -Wl,-rpath,"$libdir"
    done
    # A model links nothing: u3run's process has the library's names.
    "$CXX" -std=c++20 -shared -fPIC $U3_FLAGS $(pkg-config --cflags u3util) "$U3_MODEL" -o mymodel.so
    # The installed examples, by the commands of the README, without a warning.
    examples=$U3_PREFIX/$U3_DATADIR/examples
    warn="-Wall -Wextra -Werror"
    "$CC" -std=c11 -shared -fPIC $warn $U3_FLAGS $(pkg-config --cflags u3util) "$examples/splitter.c" -o splitter.so
    for name in heater drum; do
      "$CXX" -std=c++20 -shared -fPIC $warn $U3_FLAGS $(pkg-config --cflags u3util) "$examples/$name.cpp" -o $name.so
    done
    "$CXX" -std=c++20 -shared -fPIC $warn $U3_FLAGS $(pkg-config --cflags u3util eigen3) "$examples/addrum.cpp" -o addrum.so
    "$FC" -shared -fPIC $warn $U3_FLAGS $(pkg-config --variable=fflags u3util-fortran) \
      $(pkg-config --cflags u3util-fortran) "$examples/fmixer.f90" "$libdir/libu3util_fortran.a" -o fmixer.so
  } >build.log 2>&1 || { cat build.log; exit 1; }
  ;;
*) echo "usage: consume.sh find-package|pkg-config" >&2; exit 2 ;;
esac

fail=0
# same EXPECTED PROGRAM [ARG...]: the program's standard output is EXPECTED.
same() {
  want=$1; shift
  if ! "$@" >out.txt 2>err.txt; then
    echo "$* failed:"; cat err.txt; fail=1
  elif ! cmp -s out.txt "$want"; then
    echo "$* wrote other than $want:"; diff "$want" out.txt || true; fail=1
  fi
}

same "$U3_TESTS/install/c_caller.expected" ./c_caller
for name in $(echo "$U3_FORTRAN_PROGRAMS" | tr ';' ' '); do
  same "$U3_TESTS/fortran/$name.expected" "./$name"
done
data=$prefix/$U3_DATADIR/data
same "$U3_TESTS/install/data_caller.expected" ./data_caller "$data"

# The model built here, checked by the installed workbench on its default case.
sed 's|^model = "mixer".*|model = "'"$work"'/mymodel.so"|' "$prefix/$U3_DATADIR/cases/default.toml" >mymodel.toml
grep -q "mymodel.so" mymodel.toml || { echo "no model line in the installed default case"; fail=1; }
if ! "$prefix/bin/u3run" check mymodel.toml >check.txt 2>&1; then
  echo "u3run check mymodel.toml failed:"; cat check.txt; fail=1
fi

# The example models built here, each checked on its installed case, then
# solved, and the solution recomputed from the stream table.
for name in splitter heater drum fmixer; do
  sed 's|^model = "'"$name"'".*|model = "'"$work"'/'"$name"'.so"|' "$prefix/$U3_DATADIR/cases/$name.toml" >"$name.toml"
  grep -q "$work/$name.so" "$name.toml" || { echo "no model line in the installed case $name.toml"; fail=1; }
  if ! "$prefix/bin/u3run" check "$name.toml" >check.txt 2>&1; then
    echo "u3run check $name.toml failed:"; cat check.txt; fail=1
  elif ! "$prefix/bin/u3run" --json "$name.json" "$name.toml" >"$name.solved" 2>&1; then
    echo "u3run $name.toml failed:"; cat "$name.solved"; fail=1
  elif ! grep -q "^Converged" "$name.solved"; then
    echo "u3run $name.toml did not converge:"; cat "$name.solved"; fail=1
  else
    for how in --table --json; do
      file=$name.solved
      [ "$how" = --json ] && file=$name.json
      python3 "$U3_TESTS/install/check_solution.py" "$name" "$name.toml" "$data" "$how" "$file" || fail=1
    done
  fi
done

# The heater built here swept over its duty: every point solved, from the point before; the
# JSON and the CSV hold the same points, and each point's streams close both balances at the
# duty swept to.
if ! "$prefix/bin/u3run" --sweep 'info[1].value=1e7:5e7:5' --json sweep.json --csv sweep.csv \
    heater.toml >sweep.txt 2>sweep.err; then
  echo "u3run --sweep on heater.toml failed:"; cat sweep.txt sweep.err; fail=1
elif ! python3 - sweep.json sweep.csv <<'PY'; then
import csv, json, sys
doc = json.load(open(sys.argv[1]))
rows = list(csv.DictReader(open(sys.argv[2])))
points = doc["points"]
assert doc["schema"] == "u3run-results/1" and doc["command"] == "sweep", doc.get("schema")
assert len(points) == 5 and len(rows) == 5, (len(points), len(rows))
for k, (p, row) in enumerate(zip(points, rows)):
    duty = 1e7 + k * 1e7
    assert abs(p["value"] - duty) <= 1e-9 * duty and float(row["info[1].value"]) == p["value"], (k, p["value"])
    assert p["started_from"] == (None if k == 0 else k), (k, p["started_from"])
    r = p["results"]
    assert r["solve"]["converged"] and row["converged"] == "true", k
    sign = {"in": 1.0, "out": -1.0}
    comp, energy, scale = {}, 0.0, 0.0
    for st in r["streams"]:
        s = sign[st["direction"]]
        if st["kind"] == "material":
            for c, f in st["flows"].items():
                comp[c] = comp.get(c, 0.0) + s * f
            h = st["total_flow"] * st["enthalpy"]
        else:
            assert st["kind"] == "heat" and abs(st["value"] - duty) <= 1e-9 * duty, st
            h = st["value"]
        energy += s * h
        scale = max(scale, abs(h))
    assert all(abs(v) <= 1e-12 for v in comp.values()), (k, comp)
    assert abs(energy) <= 1e-9 * scale, (k, energy, scale)
PY
  echo "the heater's sweep does not hold:"; cat sweep.txt; fail=1
fi

# The three together, each in a process of its own: a row of exit 0 each in the summary.
if ! "$prefix/bin/u3run" -j 2 check mymodel.toml splitter.toml fmixer.toml >several.txt 2>&1; then
  echo "u3run check on several cases failed:"; cat several.txt; fail=1
elif [ "$(grep -c '^  [a-z]*\.toml  *0 ' several.txt)" != 3 ]; then
  echo "u3run check on several cases has not a row of exit 0 for each:"; cat several.txt; fail=1
fi

# bundled PREFIX: the workbench installed there runs its default case as in
# the build tree, and names its bundled parts in the tree it lies in.
bundled() {
  same "$U3_DEFAULT_EXPECTED" "$1/bin/u3run"
  "$1/bin/u3run" --help >help.txt
  for part in "$1/$U3_MODELDIR" "$1/$U3_DATADIR/cases/default.toml" "$1/$U3_DATADIR/examples"; do
    grep -q "(in $part)\|($part)" help.txt || { echo "$1/bin/u3run --help does not name $part:"; cat help.txt; fail=1; }
  done
}

if [ "$mode" = find-package ]; then
  # Another directory named by the environment is read, also when it lacks
  # the files: they are then reported missing there.
  mkdir -p own empty
  cp "$data"/*.csv own/
  bundled "$prefix"
  same "$U3_TESTS/install/data_caller.expected" \
    env U3HOST_DATA_DIR="$work/own" ./data_caller "$work/own"
  if U3HOST_DATA_DIR=$work/empty ./data_caller "$work/empty" >out.txt 2>err.txt; then
    echo "data_caller ran without data files"; fail=1
  elif ! grep -q "cannot read $work/empty/components.csv" err.txt; then
    echo "data_caller without data files said:"; cat err.txt; fail=1
  fi
  # A moved installation finds its own data beside its library.
  cp -a "$prefix" moved
  bundled "$work/moved"
  same "$U3_TESTS/install/data_caller.expected" \
    env LD_LIBRARY_PATH="$work/moved/$U3_LIBDIR" ./data_caller "$work/moved/$U3_DATADIR/data"
fi
[ $fail = 0 ] && echo "$mode: every program built and ran as expected"
exit $fail
