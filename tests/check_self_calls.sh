#!/bin/sh
# check_self_calls.sh: the library reaches none of its own exported routines
# through the dynamic symbol table.
#
#   check_self_calls.sh LIB ALL
#       LIB the library, ALL every name it exports.
#   check_self_calls.sh --lists RELOCS DYNSYM ALL
#       the same from text: RELOCS as `objdump -R LIB` prints it, DYNSYM as
#       `nm -D --defined-only LIB` prints it.
# NM and OBJDUMP in the environment: the binutils to use (default nm and
# objdump; a cross build's library needs those of its processor).
#
# A call of an export from inside the library goes through the PLT, and its
# address taken goes through the GOT: either needs a dynamic relocation
# against the export's name, which the process binds to whatever definition
# of that name it finds first, so that another one would change what the
# library does.  Fails, naming them, on the exported routines that a dynamic
# relocation of the library refers to, and when it finds no exported
# routine at all.  The exported common blocks are data, reached through the
# GOT as every shared library reaches its exported data.
set -eu
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

if [ "${1:-}" = --lists ]; then
  cat "$2" >"$tmp/relocs"
  cat "$3" >"$tmp/dynsym"
  all=$4
else
  ${OBJDUMP:-objdump} -R "$1" >"$tmp/relocs"
  ${NM:-nm} -D --defined-only "$1" >"$tmp/dynsym"
  all=$2
fi

# The exported routines: code in the dynamic symbol table, in the list.
awk 'NF >= 3 && $2 ~ /^[TWi]$/ {print $3}' "$tmp/dynsym" | sed 's/@.*//' | sort -u >"$tmp/code"
sort -u "$all" >"$tmp/all"
comm -12 "$tmp/code" "$tmp/all" >"$tmp/routines"
if [ ! -s "$tmp/routines" ]; then
  echo "no exported routine found: nothing to check against"
  exit 1
fi

# An objdump for another processor prints the type of each relocation as
# UNKNOWN, which would let every one of them through.
if awk 'NF >= 3 && $2 == "UNKNOWN" {found = 1} END {exit !found}' "$tmp/relocs"; then
  echo "relocations of a type objdump cannot name: use the objdump of the library's processor (OBJDUMP)"
  exit 1
fi

# The names the dynamic relocations refer to, without version or addend.
awk 'NF >= 3 && $2 ~ /^R_/ {print $3}' "$tmp/relocs" | sed 's/[@+].*//' | sort -u >"$tmp/referred"
found=$(comm -12 "$tmp/routines" "$tmp/referred")
if [ -n "$found" ]; then
  echo "exports the library reaches through the dynamic symbol table:"
  echo "$found"
  exit 1
fi
echo "the library reaches none of its $(wc -l <"$tmp/routines") exported routines through the dynamic symbol table"
