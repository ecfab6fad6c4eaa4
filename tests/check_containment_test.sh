#!/bin/bash
# check_containment_test.sh: the containment check, fed crafted sources,
# fails with its message on each way an export can let an exception out or
# leave the one shape of an export, and passes sources that are right.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
check=$here/check_containment.sh
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# Sources that are right: a routine, a function and its by-value twin (its
# result given the twin's type), a routine with a failure flag whose
# definition spans lines, a common block, each in the file named after it; a
# declaration and a call of an export elsewhere; comments and strings that
# look like code.
good=$tmp/good; mkdir -p "$good/src"
printf '%s\n' U3ALPHA U3BETA U3GAMMA U3DELTA u3delta_c U3_BLOCK >"$good/all"
cat >"$good/src/u3alpha.cpp" <<'EOF'
// U3ALPHA: a routine; "U3ALPHA(x) {" in a comment is no definition.
#include "contain.hpp"

extern "C" void U3ALPHA(const int64_t *n) try {
  u3::alpha(*n, "a } brace in a string");
} catch (...) {
  u3::escaped("U3ALPHA");
}
EOF
cat >"$good/src/u3beta.cpp" <<'EOF'
#include "contain.hpp"

extern "C" int64_t U3BETA(const int64_t *n) try {
  return u3::beta(*n);
} catch (...) {
  return u3::escaped("U3BETA", int64_t{-1});
}
EOF
cat >"$good/src/u3delta.cpp" <<'EOF'
#include "contain.hpp"

extern "C" int64_t U3DELTA(const int64_t *n) try {
  return u3::delta(*n);
} catch (...) {
  return u3::escaped("U3DELTA", int64_t{0});
}

extern "C" int32_t u3delta_c(int64_t n) try {
  return static_cast<int32_t>(u3::delta(n));
} catch (...) {
  return u3::escaped("u3delta_c", int32_t{0});
}
EOF
cat >"$good/src/u3gamma.cpp" <<'EOF'
#include "contain.hpp"

extern "C" void U3GAMMA(const int64_t *n,
                        int64_t *ierr) try {
  *ierr = u3::gamma(*n,
                    '{');
} catch (...) {
  u3::escaped("U3GAMMA",
              ierr, -1);
}
EOF
cat >"$good/src/u3_block.cpp" <<'EOF'
int64_t U3_BLOCK[2] = {};
EOF
cat >"$good/src/callers.hpp" <<'EOF'
extern "C" void U3ALPHA(const int64_t *n);
inline void twice(const int64_t *n) { if (n) U3ALPHA(n); }
EOF

# One fault per case: FILE of the good set replaced by the text that
# follows "|" (or removed when it is empty); the check then fails with
# HEADING followed by NAME, and reports nothing else.  FILE may name several
# files, all removed; the text then gives each file it writes after a line
# "==> NAME".
#   case | file | heading | name | text
read_cases() {
  cat <<'EOF'
body without a handler|u3alpha.cpp|exports defined without a handler that catches everything|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) {
  u3::alpha(*n);
}
@@
noexcept instead of a handler|u3alpha.cpp|exports defined without a handler that catches everything|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) noexcept {
  u3::alpha(*n);
}
@@
inside an extern "C" block without a handler|u3alpha.cpp|exports defined without a handler that catches everything|U3ALPHA
extern "C" {
void U3ALPHA(const int64_t *n) { u3::alpha(*n); }
}
@@
a try block inside the body|u3alpha.cpp|exports defined without a handler that catches everything|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) {
  u3::setup();
  try { u3::alpha(*n); } catch (...) { u3::escaped("U3ALPHA"); }
}
@@
handler that swallows silently|u3alpha.cpp|exports whose handler is not the single call of u3::escaped with their name|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) try {
  u3::alpha(*n);
} catch (...) {
}
@@
handler naming another export|u3alpha.cpp|exports whose handler is not the single call of u3::escaped with their name|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) try {
  u3::alpha(*n);
} catch (...) {
  u3::escaped("U3BETA");
}
@@
handler that does more|u3alpha.cpp|exports whose handler is not the single call of u3::escaped with their name|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) try {
  u3::alpha(*n);
} catch (...) {
  u3::escaped("U3ALPHA");
  u3::cleanup(*n);
}
@@
handler that catches one kind only|u3alpha.cpp|exports whose handler is not the single call of u3::escaped with their name|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) try {
  u3::alpha(*n);
} catch (const std::exception &) {
  u3::escaped("U3ALPHA");
}
@@
a handler before the one for everything|u3alpha.cpp|exports whose handler is not the single call of u3::escaped with their name|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) try {
  u3::alpha(*n);
} catch (const std::bad_alloc &) {
  u3::retry(*n);
} catch (...) {
  u3::escaped("U3ALPHA");
}
@@
function whose handler returns nothing|u3beta.cpp|exports whose handler is not the single call of u3::escaped with their name|U3BETA
extern "C" int64_t U3BETA(const int64_t *n) try {
  return u3::beta(*n);
} catch (...) {
  u3::escaped("U3BETA");
}
@@
function whose handler computes its result|u3beta.cpp|exports whose handler is not the single call of u3::escaped with their name|U3BETA
extern "C" int64_t U3BETA(const int64_t *n) try {
  return u3::beta(*n);
} catch (...) {
  return u3::escaped("U3BETA", u3::fallback(*n));
}
@@
export defined twice|u3gamma.cpp|exports defined more than once|U3GAMMA
extern "C" void U3GAMMA(const int64_t *n, int64_t *ierr) try {
  *ierr = u3::gamma(*n);
} catch (...) {
  u3::escaped("U3GAMMA", ierr, -1);
}
extern "C" void U3GAMMA(const int64_t *n, int64_t *ierr) try {
  *ierr = u3::gamma(*n, 0);
} catch (...) {
  u3::escaped("U3GAMMA", ierr, -1);
}
@@
two statements in the body|u3alpha.cpp|exports whose body is not the one call of a u3:: core|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) try {
  u3::setup();
  u3::alpha(*n);
} catch (...) {
  u3::escaped("U3ALPHA");
}
@@
a condition around the call|u3alpha.cpp|exports whose body is not the one call of a u3:: core|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) try {
  if (*n > 0) u3::alpha(*n);
} catch (...) {
  u3::escaped("U3ALPHA");
}
@@
a call outside the library's namespace|u3alpha.cpp|exports whose body is not the one call of a u3:: core|U3ALPHA
extern "C" void U3ALPHA(const int64_t *n) try {
  std::puts(u3::alpha_text(*n));
} catch (...) {
  u3::escaped("U3ALPHA");
}
@@
a result worked on after the call|u3beta.cpp|exports whose body is not the one call of a u3:: core|U3BETA
extern "C" int64_t U3BETA(const int64_t *n) try {
  return u3::beta(*n) > 0 ? 1 : 0;
} catch (...) {
  return u3::escaped("U3BETA", int64_t{-1});
}
@@
a descriptor word written in the body|u3gamma.cpp|exports whose body is not the one call of a u3:: core|U3GAMMA
extern "C" void U3GAMMA(const int64_t *n, int64_t *ierr) try {
  u3::dword(ierr, 1) = *n;
} catch (...) {
  u3::escaped("U3GAMMA", ierr, -1);
}
@@
an export in a file named otherwise|u3alpha.cpp|exports not defined in the file named after them|U3ALPHA
==> alpha_core.cpp
extern "C" void U3ALPHA(const int64_t *n) try {
  u3::alpha(*n);
} catch (...) {
  u3::escaped("U3ALPHA");
}
@@
two exports in one file|u3alpha.cpp u3gamma.cpp|exports not defined in the file named after them|U3GAMMA
==> u3alpha.cpp
extern "C" void U3ALPHA(const int64_t *n) try {
  u3::alpha(*n);
} catch (...) {
  u3::escaped("U3ALPHA");
}
extern "C" void U3GAMMA(const int64_t *n, int64_t *ierr) try {
  *ierr = u3::gamma(*n);
} catch (...) {
  u3::escaped("U3GAMMA", ierr, -1);
}
@@
a by-value twin in a file of its own|u3delta.cpp|exports not defined in the file named after them|u3delta_c
==> u3delta.cpp
extern "C" int64_t U3DELTA(const int64_t *n) try {
  return u3::delta(*n);
} catch (...) {
  return u3::escaped("U3DELTA", int64_t{0});
}
==> u3delta_c.cpp
extern "C" int32_t u3delta_c(int64_t n) try {
  return static_cast<int32_t>(u3::delta(n));
} catch (...) {
  return u3::escaped("u3delta_c", int32_t{0});
}
@@
routine defined nowhere|u3gamma.cpp|exports defined nowhere|U3GAMMA
@@
common block defined nowhere|u3_block.cpp|exports defined nowhere|U3_BLOCK
@@
EOF
}

. "$here/check_test_lib.sh"

run() { rc=0; out=$("$check" "$@" 2>&1) || rc=$?; }

run "$good/all" "$good/src"
[ $rc -eq 0 ] || fail "good sources: should pass" "$out"

case_header=""; text=""
finish_case() {
  IFS='|' read -r name file heading sym <<<"$case_header"
  w=$tmp/case; rm -rf "$w"; cp -r "$good" "$w"
  for f in $file; do rm -f "$w/src/$f"; done
  if [[ "$text" == "==> "* ]]; then
    printf '%s' "$text" | awk -v dir="$w/src" '/^==> /{out=dir "/" $2; next} {print > out}'
  elif [ -n "$text" ]; then
    printf '%s' "$text" >"$w/src/$file"
  fi
  run "$w/all" "$w/src"
  expect_fault "$name" "$heading" "$sym"
}
while IFS= read -r line; do
  if [ "$line" = "@@" ]; then
    finish_case; case_header=""; text=""
  elif [ -z "$case_header" ]; then
    case_header=$line
  else
    text+="$line"$'\n'
  fi
done < <(read_cases)

# What cannot be read is a failure, not an empty tree that passes.
run "$good/all" "$tmp/no-such-dir"
[ $rc -ne 0 ] || fail "a source directory that cannot be read: should fail" "$out"
run "$tmp/no-such-list" "$good/src"
[ $rc -ne 0 ] || fail "a list that cannot be read: should fail" "$out"

finish
echo "containment check: every case behaves"
