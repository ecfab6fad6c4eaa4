#!/bin/bash
# check_layers_test.sh: the layer check, fed crafted trees, fails naming the
# file, the line and the two layers on each way a folder can include one
# above it, fails on what it cannot place, and passes a tree whose includes
# all run downward.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
check=$here/check_layers.sh
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# A tree that is right: its own folder first ("names.hpp" from equations/),
# a folder below through the search path (frame/ is searched, as the
# library's build searches it), a qualified path into a folder below, the
# public header, system headers, and a directive written with blanks.
good=$tmp/good
mkdir -p "$good"/{include,frame,base,streams,equations,tests}
echo '#include <stdint.h>' >"$good/include/api.h"
printf '%s\n' '#include "api.h"' '#include <cstdint>' >"$good/frame/frame.hpp"
printf '%s\n' '#include "frame.hpp"' >"$good/base/message.hpp"
printf '%s\n' '#include "message.hpp"' '#include <string>' >"$good/base/message.cpp"
printf '%s\n' '#include "base/message.hpp"' '#include "frame.hpp"' >"$good/streams/layout.hpp"
printf '%s\n' '#include "streams/layout.hpp"' '#  include   "frame.hpp"' >"$good/equations/names.hpp"
printf '%s\n' '#include "names.hpp"' '#include <base/message.hpp>' >"$good/equations/names.cpp"
# A file of that name in the including file's own folder comes first: this
# one is equations', not base's.
printf '%s\n' '// equations own message' >"$good/equations/message.hpp"
printf '%s\n' '#include "message.hpp"' >"$good/equations/u3enam.cpp"
echo '// a test header, outside the layers' >"$good/tests/fixture.hpp"

. "$here/check_test_lib.sh"

# The check on tree T with the library's search path.
check_tree() {
  local t=$1
  "$check" "$t/include:$t/frame:$t" "$t/include" "$t/frame" "$t/base" "$t/streams" \
    "$t/equations" 2>&1
}

# run NAME EXPECT FILE LINE...: the good tree with the lines appended to FILE
# (relative to the tree); EXPECT is "pass", or the line of the report that
# must be there, as "FILE:LINE: ...".
run() {
  local name=$1 expect=$2 file=$3; shift 3
  rm -rf "$tmp/case"; cp -r "$good" "$tmp/case"
  mkdir -p "$(dirname "$tmp/case/$file")"
  printf '%s\n' "$@" >>"$tmp/case/$file"
  local rc=0 out
  out=$(check_tree "$tmp/case") || rc=$?
  if [ "$expect" = pass ]; then
    [ $rc -eq 0 ] || fail "$name: should pass" "$out"
  elif [ $rc -eq 0 ]; then
    fail "$name: should fail" "$out"
  elif ! echo "$out" | grep -q -x -F "$expect"; then
    fail "$name: should report: $expect" "$out"
  fi
}

run "includes that run downward" pass base/message.cpp
run "an include of the same layer's header" pass streams/layout.cpp '#include "layout.hpp"'
run "a qualified include of a layer above" \
  'streams/layout.hpp:3: streams includes equations/names.hpp of equations, a layer above streams' \
  streams/layout.hpp '#include "equations/names.hpp"'
run "the frame including the layer above it" \
  'frame/frame.hpp:3: frame includes base/message.hpp of base, a layer above frame' \
  frame/frame.hpp '#include "base/message.hpp"'
run "an include that resolves upward through the search path" \
  'include/api.h:2: include includes frame.hpp of frame, a layer above include' \
  include/api.h '#include "frame.hpp"'
run "an include written with <> into a layer above" \
  'base/message.cpp:3: base includes streams/layout.hpp of streams, a layer above base' \
  base/message.cpp '#include <streams/layout.hpp>'
run "a directive written with blanks" \
  'base/message.cpp:3: base includes equations/names.hpp of equations, a layer above base' \
  base/message.cpp '  #   include "equations/names.hpp"'
run "an upward include in a nested folder" \
  'streams/detail/x.hpp:1: streams includes ../../equations/names.hpp of equations, a layer above streams' \
  streams/detail/x.hpp '#include "../../equations/names.hpp"'
run "an include that resolves to no file" \
  'streams/layout.hpp:3: streams includes "names.hpp", which is no file of the library' \
  streams/layout.hpp '#include "names.hpp"'
run "an include of a file outside the layers" \
  "equations/names.hpp:3: equations includes tests/fixture.hpp, which lies outside the layers ($tmp/case/tests/fixture.hpp)" \
  equations/names.hpp '#include "tests/fixture.hpp"'

# The including file's own folder comes before the search path: with a
# folder above on the search path, a header of the same name there is not
# the one included.
rm -rf "$tmp/case"; cp -r "$good" "$tmp/case"
echo '#include "layout.hpp"' >"$tmp/case/streams/layout.cpp"
echo '// equations, above streams' >"$tmp/case/equations/layout.hpp"
t=$tmp/case
rc=0; out=$("$check" "$t/include:$t/equations:$t/frame:$t" "$t/include" "$t/frame" "$t/base" \
  "$t/streams" "$t/equations" 2>&1) || rc=$?
[ $rc -eq 0 ] || fail "a header of the file's own folder before the search path: should pass" "$out"

# Every upward include is reported, not only the first.
rm -rf "$tmp/case"; cp -r "$good" "$tmp/case"
echo '#include "equations/names.hpp"' >>"$tmp/case/base/message.hpp"
echo '#include "streams/layout.hpp"' >>"$tmp/case/frame/frame.hpp"
rc=0; out=$(check_tree "$tmp/case") || rc=$?
n=$(echo "$out" | grep -c 'a layer above' || true)
[ $rc -ne 0 ] && [ "$n" -eq 2 ] || fail "two upward includes: should report both" "$out"

# A layer that is not there, or holds no file, fails rather than passes on
# nothing.
rc=0; out=$("$check" "$good" "$good/frame" "$good/no-such-layer" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "a layer folder that is not there: should fail" "$out"
mkdir -p "$tmp/empty"
rc=0; out=$("$check" "$good" "$good/frame" "$tmp/empty" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "a layer without a file: should fail" "$out"

finish
echo "layer check: every case behaves"
