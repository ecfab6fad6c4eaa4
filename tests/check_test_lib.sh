# check_test_lib.sh: sourced by the self-tests of the tree's checks
# (check_*_test.sh).  Each case runs the check, leaving its exit status in rc
# and its output in out, then judges them:
#   fail WHAT OUTPUT         counts a failed case and shows its output;
#   expect_fault NAME HEADING SYM
#                            the check failed, reporting "HEADING:" with SYM
#                            on the line after it, and no other fault;
#   finish                   exits 1, with the count, when any case failed.
failures=0
fail() { echo "FAILED: $1"; echo "$2" | sed 's/^/    /'; failures=$((failures + 1)); }

expect_fault() {
  if [ $rc -eq 0 ]; then
    fail "$1: should fail" "$out"
  elif ! echo "$out" | grep -A1 -x -F "$2:" | tail -n 1 | grep -q -x -F "$3"; then
    fail "$1: should report \"$2:\" then $3" "$out"
  elif [ "$(echo "$out" | grep -c ':$')" -ne 1 ]; then
    fail "$1: should report this fault only" "$out"
  fi
}

finish() { [ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }; }
