// pattern_check.cpp: the check of a model's analytic sparsity pattern.
#include <string_view>
#include <vector>

#include "base/message.hpp"
#include "count.hpp"
#include "report_line.hpp"
#include "reports.hpp"

namespace u3::report {

namespace {

// The messages, by their numbers.
enum Fault : fint { no_equations = 1, no_variables, no_entries, too_many, rows_unordered, bad_row, bad_column };

// Message NUMBER with LINE2 (already six blanks and its text), through the
// gate; a message the gate holds back is not written.
void fault(fint number, fint kdiag, std::string_view line2) {
  const GateArgs gate{{pack4("U3NU"), pack4("_CHK")}, 2, number, kdiag, cword(PPEXEC_USER, 2)};
  emit(gate, {"      Error detected in the analytic sparsity pattern:", line2});
}

void fault(fint number, fint kdiag, std::string_view text, fint k) {
  Line l;
  l.blanks(6).text(text).integer(k, 9).text(").");
  fault(number, kdiag, l.view());
}

}  // namespace

void check_pattern(fint kdiag, fint nae, fint ny, fint nz, const fint *istor, const fint *jstor,
                   fint &ierr) {
  // IERR is written before the fault's message: the gate may move the plex,
  // and IERR may lie in it.
  auto refuse = [&](Fault number, std::string_view line2) {
    ierr = -1;
    fault(number, kdiag, line2);
  };
  if (nae < 1) return refuse(no_equations, "      Number of equations (NAE) is zero or less.");
  if (ny < 1) return refuse(no_variables, "      Number of variables (NY) is zero or less.");
  if (nz < 1) return refuse(no_entries, "      Number of non-zeroes (NZ) is zero or less.");
  // A product that does not fit is more places than any NZ.
  const fint places = count_mul(nae, ny);
  if (places != kNoFit && nz > places)
    return refuse(too_many, "      Number of non-zeroes is too large (NZ > NAE*NY).");
  for (fint k = 1; k < nz; ++k)
    if (istor[k - 1] > istor[k])
      return refuse(rows_unordered, "      Row numbers are not in increasing order.");
  // Every entry in turn, its row before its column.  The bad ones are
  // found before the first message, for the same reason: the pattern may
  // lie in the plex.
  struct Bad {
    fint k;
    bool row;
  };
  std::vector<Bad> bad;
  for (fint k = 1; k <= nz; ++k) {
    const fint i = istor[k - 1], j = jstor[k - 1];
    if (i < 1 || i > nae) bad.push_back({k, true});
    if (j < 1 || j > ny) bad.push_back({k, false});
  }
  if (!bad.empty()) ierr = -1;
  for (const Bad &b : bad) {
    if (b.row)
      fault(bad_row, kdiag, "Invalid equation number in ISTOR(", b.k);
    else
      fault(bad_column, kdiag, "Invalid variable number in JSTOR(", b.k);
  }
}

}  // namespace u3::report
