#!/bin/bash
# check_self_calls_test.sh: the self-call check, fed crafted relocation and
# symbol lists, fails naming the export on each way a library can reach one
# of its own routines through the dynamic symbol table, and passes a library
# that reaches only its data and the engine's routines that way.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
check=$here/check_self_calls.sh
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

printf '%s\n' U3ALPHA U3BETA U3_BLOCK >"$tmp/all"
cat >"$tmp/dynsym" <<'EOF2'
0000000000001000 T U3ALPHA
0000000000001100 T U3BETA
0000000000004000 B U3_BLOCK
EOF2
# Data of the library through the GOT, engine routines through the PLT, and
# relative relocations: all of them as they should be.
cat >"$tmp/relocs" <<'EOF2'

build/libu3util.so:     file format elf64-x86-64

DYNAMIC RELOCATION RECORDS
OFFSET           TYPE              VALUE
0000000000012d70 R_X86_64_RELATIVE  *ABS*+0x0000000000006f40
0000000000012fa0 R_X86_64_GLOB_DAT  U3_BLOCK@@Base
0000000000013000 R_X86_64_JUMP_SLOT  DMS_ALLOCI@Base
0000000000013008 R_X86_64_JUMP_SLOT  U3FXV
EOF2

. "$here/check_test_lib.sh"

# run NAME EXPECT [RELOCATION LINE]: the check on the good lists with the
# line appended; EXPECT is "pass" or the export it must name.
run() {
  local name=$1 expect=$2 line=${3:-}
  cp "$tmp/relocs" "$tmp/case"
  [ -z "$line" ] || echo "$line" >>"$tmp/case"
  local rc=0 out
  out=$("$check" --lists "$tmp/case" "$tmp/dynsym" "$tmp/all" 2>&1) || rc=$?
  if [ "$expect" = pass ]; then
    [ $rc -eq 0 ] || fail "$name: should pass" "$out"
  elif [ $rc -eq 0 ]; then
    fail "$name: should fail" "$out"
  elif ! echo "$out" | grep -A1 -F 'through the dynamic symbol table:' | tail -n 1 |
      grep -q -x -F "$expect"; then
    fail "$name: should name $expect" "$out"
  fi
}

run "data, engine routines and relative relocations" pass
run "a call through the PLT" U3ALPHA "0000000000013010 R_X86_64_JUMP_SLOT  U3ALPHA@@Base"
run "an address taken through the GOT" U3BETA "0000000000012fa8 R_X86_64_GLOB_DAT  U3BETA@@Base"
run "an address stored in data" U3ALPHA "0000000000012d78 R_X86_64_64  U3ALPHA@@Base+0x10"
run "an unversioned name" U3BETA "0000000000013018 R_X86_64_JUMP_SLOT  U3BETA"

# What cannot be read, and a symbol table without the library's routines,
# fail rather than pass on nothing.
rc=0; out=$("$check" --lists "$tmp/no-such-list" "$tmp/dynsym" "$tmp/all" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "relocations that cannot be read: should fail" "$out"
rc=0; out=$("$check" "$tmp/no-such-library" "$tmp/all" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "a library that cannot be read: should fail" "$out"
# An objdump for another processor names no relocation type: the call of an
# export through the PLT would pass unseen.
{ cat "$tmp/relocs"; echo "0000000000013010 R_X86_64_JUMP_SLOT  U3ALPHA@@Base"; } |
  sed 's/R_X86_64_[A-Z0-9_]*/UNKNOWN/' >"$tmp/unknown"
rc=0; out=$("$check" --lists "$tmp/unknown" "$tmp/dynsym" "$tmp/all" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "relocations whose types objdump cannot name: should fail" "$out"
grep -v ' T ' "$tmp/dynsym" >"$tmp/dataonly"
rc=0; out=$("$check" --lists "$tmp/relocs" "$tmp/dataonly" "$tmp/all" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "no exported routine in the symbol table: should fail" "$out"

finish
echo "self-call check: every case behaves"
