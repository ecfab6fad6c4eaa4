#!/bin/bash
# check_exports_test.sh: the export check, fed crafted symbol lists, fails
# with its message on each fault it guards against and passes a good list.
# From the library alone some faults cannot be seen at all: its version
# script hides every export outside the list.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
check=$here/check_exports.sh
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# A small library that is right: four exports, one of them a common block and
# one named like an engine service, with its Fortran module.
good=$tmp/good; mkdir "$good"
printf '%s\n' U3ALPHA U3BETA U3_BLOCK RTO_CPYNAM >"$good/all"
cat >"$good/module" <<'EOF'
module u3util
  integer(8) :: u3_block(2)
  common /u3_block_c/ u3_block
  bind(c, name='U3_BLOCK') :: /u3_block_c/
  interface
    subroutine u3alpha(n)
      integer(8), intent(in) :: n
    end subroutine u3alpha
    function u3beta(x) result(r)
      real(8), intent(in) :: x(*)
      real(8) :: r
    end function u3beta
    subroutine rto_cpynam(src, dst, n)
      integer(8), intent(in) :: src(*), n
      integer(8) :: dst(*)
    end subroutine rto_cpynam
  end interface
end module u3util
EOF
cat >"$good/header" <<'EOF'
#define U3_API __attribute__((visibility("default")))
U3_API extern int64_t U3_BLOCK[2];
U3_API void U3ALPHA(const int64_t *n);
U3_API double U3BETA(const double x[]);
U3_API void RTO_CPYNAM(const int64_t src[], int64_t dst[], const int64_t *n);
EOF
cat >"$good/dynsym" <<'EOF'
0000000000001000 T U3ALPHA
0000000000001100 T U3BETA
0000000000001180 T RTO_CPYNAM
0000000000004000 B U3_BLOCK
EOF
{ cat "$good/dynsym"; cat <<'EOF'
0000000000001200 t _ZN2u36msidx6createEPKl
0000000000001300 t _ZN2u311code_digitsEl.cold
0000000000001400 t _ZN2u37compactEv.part.0
EOF
} >"$good/symtab"
# What a test binary that links the library defines: its own and internal code.
cat >"$good/binary" <<'EOF'
0000000000002000 T main
0000000000002100 T _ZN2u36msidx6createEPKl
0000000000005000 B _ZSt4cerr@GLIBCXX_3.4
EOF

# One fault per case: FILE of the good set edited by "+LINE" (appended) or
# "-REGEX" (matching lines dropped); the check then fails, with HEADING
# followed by NAME, and reports nothing else; an empty HEADING: it passes.
#   mode | case | file | edit | heading | name
cases=$(cat <<'EOF'
lib |good list                                |       |                                |                                                 |
lib |unexpected export                        |dynsym |+0000000000001500 T U3STRAY     |unexpected exports                               |U3STRAY
lib |unexpected export of data                |dynsym |+0000000000004100 D u3_stray    |unexpected exports                               |u3_stray
lib |missing export                           |dynsym |-T U3BETA$                      |missing exports                                  |U3BETA
lib |missing common block                     |dynsym |-U3_BLOCK$                      |missing exports                                  |U3_BLOCK
lib |engine service defined in the library    |symtab |+0000000000001700 t DMS_ALLOCI  |engine services defined inside the library       |DMS_ALLOCI
lib |engine service in a cold part            |symtab |+0000000000001800 t ib0.cold    |engine services defined inside the library       |ib0
lib |engine common block in the library       |symtab |+0000000000004200 b DMS_NCOMP   |engine services defined inside the library       |DMS_NCOMP
lib |header declares an unlisted routine      |header |+U3_API void U3STRAY(void);     |declared in header but not in the list of exports|U3STRAY
lib |header declares an unlisted common block |header |+U3_API extern double U3_XB[4]; |declared in header but not in the list of exports|U3_XB
lib |listed routine the header does not declare|header|-U3BETA\(                       |exports that header does not declare             |U3BETA
lib |listed block the header does not declare |header |-U3_BLOCK\[                     |exports that header does not declare             |U3_BLOCK
lib |listed routine the module does not declare|module|-end function u3beta           |exports that the Fortran module does not declare |U3BETA
lib |listed block the module does not declare |module |-bind\(c                        |exports that the Fortran module does not declare |U3_BLOCK
none|binary defining none of the exports      |       |                                |                                                 |
none|binary defining an export                |binary |+0000000000002200 T U3ALPHA     |exports of the library defined in binary         |U3ALPHA
none|binary defining a common block           |binary |+0000000000005100 B U3_BLOCK    |exports of the library defined in binary         |U3_BLOCK
EOF
)

trim() { local s=$1; s=${s#"${s%%[! ]*}"}; echo "${s%"${s##*[! ]}"}"; }

. "$here/check_test_lib.sh"

while IFS='|' read -r mode name file edit heading sym; do
  mode=$(trim "$mode"); name=$(trim "$name"); file=$(trim "$file"); edit=$(trim "$edit")
  heading=$(trim "$heading"); sym=$(trim "$sym")
  w=$tmp/case; rm -rf "$w"; cp -r "$good" "$w"
  case $edit in
    +*) echo "${edit#+}" >>"$w/$file" ;;
    -*) grep -v -E -- "${edit#-}" "$w/$file" >"$w/$file.new" || true; mv "$w/$file.new" "$w/$file" ;;
  esac
  if [ "$mode" = none ]; then
    set -- --lists --defines-none "$w/binary" "$w/all"
  else
    set -- --lists "$w/dynsym" "$w/symtab" "$w/all" "$w/header" "$w/module"
  fi
  rc=0; out=$("$check" "$@" 2>&1) || rc=$?
  if [ -z "$heading" ]; then
    [ $rc -eq 0 ] || fail "$name: should pass" "$out"
    continue
  fi
  # The heading, then the offending name on the line after it.
  expect_fault "$name" "$heading" "$sym"
done <<<"$cases"

# What cannot be read is a failure, not an empty list that passes.
rc=0; out=$("$check" --defines-none "$tmp/no-such-binary" "$good/all" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "a binary that cannot be read: should fail" "$out"
rc=0; out=$("$check" --lists "$tmp/no-such-list" "$good/symtab" "$good/all" "$good/header" \
  "$good/module" 2>&1) || rc=$?
[ $rc -ne 0 ] || fail "a list that cannot be read: should fail" "$out"
# A declaration the header reader does not understand is not silently skipped.
echo 'U3_API void U3GAMMA(const int64_t *n,' >>"$good/header"
rc=0; out=$("$check" --lists "$good/dynsym" "$good/symtab" "$good/all" "$good/header" \
  "$good/module" 2>&1) || rc=$?
if [ $rc -eq 0 ] || ! echo "$out" | grep -q 'cannot read declaration'; then
  fail "an unreadable declaration: should fail saying so" "$out"
fi

finish
echo "export check: every case behaves"
