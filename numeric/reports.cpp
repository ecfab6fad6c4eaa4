// reports.cpp: the comparison reports of two sparsity patterns and of two
// Jacobians, and the dump of a numeric-layer bead.
//
// The reports ask the engine for nothing but the writing of their lines,
// which moves nothing in the plex: the caller's patterns, values and names
// may lie in it.  Their working lists are the library's own.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "count.hpp"
#include "nubead.hpp"
#include "report_line.hpp"
#include "reports.hpp"

namespace u3::report {

namespace {

// The column heads of the count tables.
constexpr std::string_view kCountDashes = "----------  ----------  ----------";

// Row pointers of a pattern sorted by row: the entries of row i are
// positions p[i] to p[i+1] - 1 (1-based), p[i+1] - p[i] its count.  An
// entry whose row lies outside 1..NAE is ignored; an empty row takes the
// pointer of the row after it.  P has NAE + 2 elements (p[0] unused).
void row_pointers(fint nae, const Pattern &pat, fint *p) {
  std::fill(p, p + nae + 2, fint{0});
  const fint nz = nonneg(pat.nz);
  p[nae + 1] = count_add(nz, 1);
  for (fint k = nz; k >= 1; --k) {
    const fint i = pat.irow[k - 1];
    if (i >= 1 && i <= nae) p[i] = k;
  }
  for (fint i = nae; i >= 1; --i)
    if (p[i] == 0) p[i] = p[i + 1];
}

// The difference of two counts, kNoFit (shown as asterisks) when it does
// not fit.
fint difference(fint a, fint b) {
  fint d = 0;
  return __builtin_sub_overflow(a, b, &d) ? kNoFit : d;
}

// "  T1    T2    T1 - T2" of the count tables, after LEAD.
void counts(Line &l, fint a, fint b) {
  l.integer(a, 8).blanks(4).integer(b, 8).blanks(4).integer(difference(a, b), 8);
}

// The columns of row I of a pattern, sorted, into LIST: their number.
fint sorted_row(const Pattern &pat, const fint *p, fint i, fint *list) {
  const fint first = p[i], n = std::max<fint>(p[i + 1] - first, 0);
  std::copy_n(pat.icol + (first - 1), n, list);
  if (!std::is_sorted(list, list + n)) std::sort(list, list + n);
  return n;
}

}  // namespace

bool compare_patterns(fint nae, const Names &names, const Pattern &p1, const Pattern &p2,
                      fint iunit, fint iprint) {
  nae = nonneg(nae);
  const fint words = count_add(nae, 2);
  if (words == kNoFit || static_cast<std::uint64_t>(words) > SIZE_MAX / sizeof(fint) / 2) return false;
  std::unique_ptr<fint[]> ptrs(new (std::nothrow) fint[2 * static_cast<std::size_t>(words)]);
  if (!ptrs) return false;
  fint *r1 = ptrs.get(), *r2 = ptrs.get() + words;
  row_pointers(nae, p1, r1);
  row_pointers(nae, p2, r2);
  // The totals: the counts of all rows, added up.
  const fint t1 = r1[nae + 1] - r1[1], t2 = r2[nae + 1] - r2[1];

  Line l;
  empty_line(iunit);
  l.blanks(1).text("Comparison between sparsity patterns ").dashes(80).write(iunit);

  if (iprint < 5) {
    empty_line(iunit);
    l.blanks(1).text("Total number of non-zero entries:").write(iunit);
    empty_line(iunit);
    l.blanks(1).text(head(p1.head, 10)).at(14).text(head(p2.head, 10)).at(26).text("Difference").write(iunit);
    l.blanks(1).text(kCountDashes).write(iunit);
    l.blanks(2);
    counts(l, t1, t2);
    l.write(iunit);
    empty_line(iunit);
    return false;
  }

  empty_line(iunit);
  l.blanks(1).text("Number of non-zero entries per equation:").write(iunit);
  empty_line(iunit);
  l.blanks(1).text("Equation").at(48).text(head(p1.head, 10)).at(60).text(head(p2.head, 10));
  l.at(72).text("Difference").write(iunit);
  l.blanks(1).dashes(kNameField).blanks(2).text(kCountDashes).write(iunit);
  for (fint i = 1; i <= nae; ++i) {
    l.blanks(1).name(names.enames, names.nword, i).blanks(3);
    counts(l, r1[i + 1] - r1[i], r2[i + 1] - r2[i]);
    l.write(iunit);
  }
  l.blanks(1).dashes(kNameField).blanks(2).text(kCountDashes).write(iunit);
  l.blanks(40).text("Total").blanks(3);
  counts(l, t1, t2);
  l.write(iunit);
  empty_line(iunit);

  if (iprint < 8 && t1 == t2) return false;

  // Room for the widest row of each pattern.
  fint w1 = 0, w2 = 0;
  for (fint i = 1; i <= nae; ++i) {
    w1 = std::max(w1, r1[i + 1] - r1[i]);
    w2 = std::max(w2, r2[i + 1] - r2[i]);
  }
  std::unique_ptr<fint[]> lists(new (std::nothrow) fint[static_cast<std::size_t>(w1 + w2 + 1)]);
  if (!lists) return false;
  fint *c1 = lists.get(), *c2 = lists.get() + w1;

  const bool all = iprint == 8;
  empty_line(iunit);
  l.blanks(1).text(all ? "List of all non-zero entries:" : "List of non-zero entries not common to both patterns:");
  l.write(iunit);
  empty_line(iunit);
  l.blanks(1).text("Equation").at(47).text("Variable").at(92).text(head(p1.head, 3)).at(96);
  l.text(head(p2.head, 3)).at(99).write(iunit);
  l.blanks(1).dashes(kNameField).blanks(1).dashes(kNameField).blanks(1).text("--- ---").write(iunit);

  // One line of the list: equation I, variable J and the two marks.
  auto entry = [&](fint i, fint j, bool in1, bool in2) {
    l.blanks(1).name(names.enames, names.nword, i).blanks(1).name(names.vnames, names.nword, j);
    l.blanks(2).text(in1 ? "X" : " ").blanks(3).text(in2 ? "X" : " ").write(iunit);
  };
  for (fint i = 1; i <= nae; ++i) {
    if (r1[i + 1] <= r1[i] && r2[i + 1] <= r2[i]) continue;
    const fint n1 = sorted_row(p1, r1, i, c1), n2 = sorted_row(p2, r2, i, c2);
    // The merge of the two sorted lists, by positions: no column value
    // stands for the end of a list.
    fint a = 0, b = 0;
    while (a < n1 || b < n2) {
      if (b == n2 || (a < n1 && c1[a] < c2[b])) {
        entry(i, c1[a++], true, false);
      } else if (a == n1 || c2[b] < c1[a]) {
        entry(i, c2[b++], false, true);
      } else {
        if (all) entry(i, c1[a], true, true);
        ++a;
        ++b;
      }
    }
  }
  empty_line(iunit);
  empty_line(iunit);
  return true;
}

void compare_jacobians(const Names &names, fint nz, const fint *irow, const fint *icol,
                       const Values &ref, const Values &other, double dcrtol, double dcatol,
                       fint iunit, fint iprint) {
  Line l;
  empty_line(iunit);
  l.blanks(1).text("Comparison between Jacobians ----------").dashes(78).write(iunit);
  l.blanks(1).text("(DCRTOL =").real(dcrtol, 11, 4).text(" and DCATOL =").real(dcatol, 11, 4).text(")");
  l.write(iunit);

  fint count = 0;
  for (fint i = 1; i <= nz; ++i) {
    const double a1 = ref.ajac[i - 1], a2 = other.ajac[i - 1];
    const double threshold = std::fabs(a1) > dcatol ? dcrtol * std::fabs(a1) : dcrtol * dcatol;
    // A value that is not a number differs from every other.
    if (std::fabs(a2 - a1) < threshold) continue;
    if (iprint >= 4 && count == 0) {
      empty_line(iunit);
      l.blanks(1).text("List of differences:").write(iunit);
      empty_line(iunit);
      l.blanks(1).text("Equation").at(47).text("Variable").at(92).text(head(ref.head, 13)).at(106);
      l.text(head(other.head, 13)).write(iunit);
      l.blanks(1).dashes(kNameField).blanks(1).dashes(kNameField).blanks(1);
      l.text("------------- -------------").write(iunit);
    }
    ++count;
    if (iprint >= 4) {
      l.blanks(1).name(names.enames, names.nword, irow[i - 1]).blanks(1);
      l.name(names.vnames, names.nword, icol[i - 1]).blanks(1).real(a1, 13, 6).blanks(1).real(a2, 13, 6);
      l.write(iunit);
    }
  }
  empty_line(iunit);
  l.blanks(1).text("Jacobian comparison shows ").integer(count, 7).text(" differences out of ");
  l.integer(nz, 7).text(" Jacobian entries.").write(iunit);
  empty_line(iunit);
}

fint dump(fint ibead, fint iunit) {
  nubead::Public p;
  fint nbvgrp = 0, fpr3nu = 0, fpmodl = 0, fpmdl1 = 0;
  if (nubead::get_public(ibead, p) != 0 || nubead::get(ibead, nubead::Field::nbvgrp, nbvgrp) != 0 ||
      nubead::get(ibead, nubead::Field::fpr3nu, fpr3nu) != 0 ||
      nubead::get(ibead, nubead::Field::fpmodl, fpmodl) != 0 ||
      nubead::get(ibead, nubead::Field::fpmdl1, fpmdl1) != 0)
    return nubead::kNotValid;

  Line l;
  empty_line(iunit);
  l.blanks(1).text("U3NU_DUMP: USER3 numeric layer bead contents ").dashes(34).write(iunit);
  empty_line(iunit);
  auto flag = [&](std::string_view label, fint v) { l.blanks(6).text(label).integer(v, 2).write(iunit); };
  auto real = [&](std::string_view label, double v) { l.blanks(6).text(label).real(v, 13, 6).write(iunit); };
  auto word = [&](std::string_view label, fint v) { l.blanks(6).text(label).integer(v, 13).write(iunit); };
  flag("Numeric option flag           (numflg)", p.numflg);
  flag("Comparison option flag        (cmpflg)", p.cmpflg);
  real("Perturbation multiplier       (persiz)", p.persiz);
  real("Zero tolerance                (zertol)", p.zertol);
  flag("Move values away from zero?   (imovez)", p.imovez);
  real("Amount to move away from zero (zmvtol)", p.zmvtol);
  real("Threshold for Jac. comparison (cjrtol)", p.cjrtol);
  real("Absolute-Relative diff switch (cjztol)", p.cjztol);
  word("Variable grouping bead no.    (nbvgrp)", nbvgrp);
  word("Fn. pointer to R3NUML         (fpr3nu)", fpr3nu);
  word("Fn. pointer to MODEL          (fpmodl)", fpmodl);
  word("Fn. pointer to MODEL1         (fpmdl1)", fpmdl1);
  empty_line(iunit);
  return 0;
}

}  // namespace u3::report
