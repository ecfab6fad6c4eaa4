#!/bin/sh
# check_exports.sh: the library's symbols against the list of its exports.
#
#   check_exports.sh LIB ALL HEADER [MODULE]
#       LIB the library, ALL every name it exports, HEADER the C header that
#       declares the exports, MODULE the Fortran module generated from it.
#   check_exports.sh --lists DYNSYM SYMTAB ALL HEADER [MODULE]
#       the same from nm-style text instead of a library: DYNSYM as
#       `nm -D --defined-only LIB` prints it, SYMTAB as `nm --defined-only LIB`.
#   check_exports.sh --defines-none BINARY ALL
#   check_exports.sh --lists --defines-none SYMTAB ALL
#       a program that loads the library (the test binary) defines none of
#       its exports: such a definition would interpose on the shipped one.
# NM in the environment: the nm to use (default nm).
#
# Fails, saying why, on an export outside the list, on a listed name that is
# missing, on any engine service that the library defines itself, on a name
# the header declares that is not in the list, on a listed name that the
# header does not declare, and on a listed name that the Fortran module does
# not declare (routines by their interface, common blocks by their binding).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

lists=0
if [ "${1:-}" = --lists ]; then lists=1; shift; fi

# symbols FILE DEST [nm options]: the defined symbols of FILE, as nm prints
# them, into DEST; with --lists FILE already holds that text.  An object nm
# cannot read fails the check.
symbols() {
  src=$1; dest=$2; shift 2
  if [ $lists -eq 1 ]; then cat "$src" >"$dest"; else ${NM:-nm} "$@" --defined-only "$src" >"$dest"; fi
}

# The names of nm text, without the version that may follow "@".
names() { awk 'NF >= 3 {print $3}' "$1" | sed 's/@.*//'; }

# report HEADING NAMES: prints a failed rule with the names it concerns.
status=0
report() {
  [ -z "$2" ] || { echo "$1:"; echo "$2"; status=1; }
}

if [ "${1:-}" = --defines-none ]; then
  bin=$2; all=$3
  symbols "$bin" "$tmp/raw"
  names "$tmp/raw" | sort -u >"$tmp/defined"
  sort -u "$all" >"$tmp/all"
  report "exports of the library defined in $(basename "$bin")" "$(comm -12 "$tmp/defined" "$tmp/all")"
  [ $status -ne 0 ] || echo "$(basename "$bin") defines none of the library's exports"
  exit $status
fi

if [ $lists -eq 1 ]; then
  dynsym=$1; symtab=$2; shift 2
else
  dynsym=$1; symtab=$1; shift
fi
all=$1; header=$2; module=${3:-}

symbols "$dynsym" "$tmp/dynsym" -D
awk '$2 ~ /^[TtDdBbRrVvWwiu]$/' "$tmp/dynsym" >"$tmp/exported"
names "$tmp/exported" | grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' | sort -u >"$tmp/have"
sort -u "$all" >"$tmp/all"
python3 "$top/tools/gen_fortran.py" --names "$header" >"$tmp/declared.raw"
grep -v '^$' "$tmp/declared.raw" | sort -u >"$tmp/declared"

report "unexpected exports" "$(comm -23 "$tmp/have" "$tmp/all")"
report "missing exports" "$(comm -23 "$tmp/all" "$tmp/have")"

symbols "$symtab" "$tmp/symtab"
names "$tmp/symtab" | sed 's/\..*//' | sort -u >"$tmp/defined"
report "engine services defined inside the library" "$(grep -E \
  '^(DMS_|RTO_[A-Z]|rto_|ib0$|IU_|SHS_|PDF|FLSH_|PPEXEC_|UU_|ZQHIER|SLATEC_|U3VPPT$|U3FXV$|U3VFXD$|U3VGPT$|U3_KPR$|U3_SUP2$|rtovarlst_vec|rtoeqnlst_vec|rtojac_|rtoprintf)' \
  "$tmp/defined" | grep -v -x -F -f "$tmp/all" || true)"

h=$(basename "$header")
report "declared in $h but not in the list of exports" "$(comm -23 "$tmp/declared" "$tmp/all")"
report "exports that $h does not declare" "$(comm -23 "$tmp/all" "$tmp/declared")"

# The Fortran module: a routine's interface ends with "end subroutine NAME" or
# "end function NAME" (lower case), a common block is bound to its name.
if [ -n "$module" ]; then
  [ -r "$module" ] || { echo "cannot read $module"; exit 1; }
  { sed -n -E 's/^[[:space:]]*end (subroutine|function) ([A-Za-z0-9_]+).*/\2/p' "$module"
    sed -n -E "s/.*bind\(c, name='([A-Za-z0-9_]+)'\) :: \/.*/\1/p" "$module"
  } | tr '[:lower:]' '[:upper:]' | sort -u >"$tmp/fortran"
  tr '[:lower:]' '[:upper:]' <"$tmp/all" | sort -u >"$tmp/all.upper"
  report "exports that the Fortran module does not declare" "$(comm -23 "$tmp/all.upper" "$tmp/fortran")"
fi

[ $status -ne 0 ] || echo "exports match: $(wc -l <"$tmp/have") of $(wc -l <"$tmp/all"), all declared in $h${module:+ and the Fortran module}"
exit $status
