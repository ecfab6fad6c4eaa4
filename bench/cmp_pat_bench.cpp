// cmp_pat_bench.cpp: U3NU_CMP_PAT on two patterns of 200,000 entries in
// 20,000 rows, written to a unit whose lines the stand-in discards, against
// a row merge over std::sort that writes the same lines to the same unit.
//
// Pattern 1 has ten columns per row, a band and random couplings, given in
// an order that is not sorted within a row; pattern 2 is pattern 1 with one
// entry in 25 moved to another column.  Print level 9: the counts per
// equation and the entries found in one pattern only.  Both outputs are
// captured once and compared before the timing.  Reported: both times (ms a
// call), their ratio, and the heap allocations of one library call.  The
// Time column is the library's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "side_by_side.hpp"
#include "u3host.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;
constexpr std::int64_t kRows = 20000, kPerRow = 10, kNword = 2, kIprint = 9;
constexpr std::int64_t kNullUnit = 97, kCheckLib = 95, kCheckBase = 96;

struct Pattern {
  Words row, col;
};

struct Case {
  Pattern p1, p2;
  Words enames, vnames;
};

// Two words of an 8-character name.
void add_name(Words &w, const char *s) {
  for (int k = 0; k < 2; ++k) {
    char b[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::memcpy(b, s + 4 * k, 4);
    std::int64_t v;
    std::memcpy(&v, b, 8);
    w.push_back(v);
  }
}

Case make_case() {
  Case c;
  std::mt19937_64 rng(2024);
  for (std::int64_t i = 1; i <= kRows; ++i) {
    std::vector<std::int64_t> cols;
    for (std::int64_t d = -2; d <= 2; ++d) cols.push_back((i - 1 + d + kRows) % kRows + 1);
    while (static_cast<std::int64_t>(cols.size()) < kPerRow) {
      const std::int64_t j = static_cast<std::int64_t>(rng() % kRows) + 1;
      if (std::find(cols.begin(), cols.end(), j) == cols.end()) cols.push_back(j);
    }
    std::shuffle(cols.begin(), cols.end(), rng);
    for (std::int64_t j : cols) {
      c.p1.row.push_back(i);
      c.p1.col.push_back(j);
      c.p2.row.push_back(i);
      c.p2.col.push_back(rng() % 25 == 0 ? static_cast<std::int64_t>(rng() % kRows) + 1 : j);
    }
    char s[16];
    std::snprintf(s, sizeof s, "B.E%05lld", static_cast<long long>(i % 100000));
    add_name(c.enames, s);
    std::snprintf(s, sizeof s, "V%07lld", static_cast<long long>(i));
    add_name(c.vnames, s);
  }
  return c;
}

void library(const Case &c, std::int64_t unit) {
  const std::int64_t nae = kRows, nword = kNword, iprint = kIprint;
  const std::int64_t nz1 = static_cast<std::int64_t>(c.p1.row.size()), nz2 = static_cast<std::int64_t>(c.p2.row.size());
  std::int64_t ierr = 7;
  U3NU_CMP_PAT(&nae, &nword, c.vnames.data(), c.enames.data(), "ANALYTIC", &nz1, c.p1.row.data(),
               c.p1.col.data(), "NUMERIC", &nz2, c.p2.row.data(), c.p2.col.data(), &unit, &iprint, &ierr, 8,
               7);
}

// ---- the baseline: row pointers, a std::sort of each row, a merge, lines
// formatted with snprintf ----------------------------------------------------------------

// What follows the first "." of a name, 44 characters.
void name_field(const Words &names, std::int64_t i, char *out) {
  char t[8];
  for (int k = 0; k < 2; ++k) std::memcpy(t + 4 * k, &names[static_cast<std::size_t>(2 * (i - 1) + k)], 4);
  const char *dot = static_cast<const char *>(std::memchr(t, '.', 8));
  const char *from = dot ? dot + 1 : t;
  const std::size_t n = static_cast<std::size_t>(t + 8 - from);
  std::memset(out, ' ', 44);
  std::memcpy(out, from, n);
}

void line(std::int64_t unit, const char *s, std::size_t n) { DMS_WRITLN(&unit, s, static_cast<std::int64_t>(n)); }
void line(std::int64_t unit, const std::string &s) { line(unit, s.data(), s.size()); }

Words pointers(const Pattern &p) {
  Words ptr(kRows + 2, 0);
  const std::int64_t nz = static_cast<std::int64_t>(p.row.size());
  ptr[kRows + 1] = nz + 1;
  for (std::int64_t k = nz; k >= 1; --k) ptr[static_cast<std::size_t>(p.row[static_cast<std::size_t>(k - 1)])] = k;
  for (std::int64_t i = kRows; i >= 1; --i)
    if (ptr[static_cast<std::size_t>(i)] == 0) ptr[static_cast<std::size_t>(i)] = ptr[static_cast<std::size_t>(i + 1)];
  return ptr;
}

void baseline(const Case &c, std::int64_t unit) {
  const Words r1 = pointers(c.p1), r2 = pointers(c.p2);
  const std::int64_t t1 = r1[kRows + 1] - r1[1], t2 = r2[kRows + 1] - r2[1];
  const std::string dashes44(44, '-'), cd = "----------  ----------  ----------";
  line(unit, "");
  line(unit, " Comparison between sparsity patterns " + std::string(80, '-'));
  line(unit, "");
  line(unit, " Number of non-zero entries per equation:");
  line(unit, "");
  char b[200];
  int n = std::snprintf(b, sizeof b, " %-46s%-12s%-12s%s", "Equation", "ANALYTIC", "NUMERIC", "Difference");
  line(unit, b, static_cast<std::size_t>(n));
  line(unit, " " + dashes44 + "  " + cd);
  for (std::int64_t i = 1; i <= kRows; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const long long a = r1[u + 1] - r1[u], d = r2[u + 1] - r2[u];
    b[0] = ' ';
    name_field(c.enames, i, b + 1);
    n = 45 + std::snprintf(b + 45, sizeof b - 45, "   %8lld    %8lld    %8lld", a, d, a - d);
    line(unit, b, static_cast<std::size_t>(n));
  }
  line(unit, " " + dashes44 + "  " + cd);
  n = std::snprintf(b, sizeof b, "%40sTotal   %8lld    %8lld    %8lld", "", static_cast<long long>(t1),
                    static_cast<long long>(t2), static_cast<long long>(t1 - t2));
  line(unit, b, static_cast<std::size_t>(n));
  line(unit, "");
  line(unit, "");
  line(unit, " List of non-zero entries not common to both patterns:");
  line(unit, "");
  n = std::snprintf(b, sizeof b, " %-45s%-45s%-4s%-3s", "Equation", "Variable", "ANA", "NUM");
  line(unit, b, static_cast<std::size_t>(n));
  line(unit, " " + dashes44 + " " + dashes44 + " --- ---");
  std::vector<std::int64_t> c1, c2;
  auto entry = [&](std::int64_t i, std::int64_t j, bool in1) {
    b[0] = ' ';
    name_field(c.enames, i, b + 1);
    b[45] = ' ';
    name_field(c.vnames, j, b + 46);
    std::memcpy(b + 90, in1 ? "  X    " : "      X", 7);
    line(unit, b, 97);
  };
  for (std::int64_t i = 1; i <= kRows; ++i) {
    const auto u = static_cast<std::size_t>(i);
    c1.assign(c.p1.col.begin() + (r1[u] - 1), c.p1.col.begin() + (r1[u + 1] - 1));
    c2.assign(c.p2.col.begin() + (r2[u] - 1), c.p2.col.begin() + (r2[u + 1] - 1));
    std::sort(c1.begin(), c1.end());
    std::sort(c2.begin(), c2.end());
    std::size_t x = 0, y = 0;
    while (x < c1.size() || y < c2.size()) {
      if (y == c2.size() || (x < c1.size() && c1[x] < c2[y])) entry(i, c1[x++], true);
      else if (x == c1.size() || c2[y] < c1[x]) entry(i, c2[y++], false);
      else ++x, ++y;
    }
  }
  line(unit, "");
  line(unit, "");
}

void CMP_PAT(benchmark::State &state) {
  const Case c = make_case();
  u3host::capture_unit(kCheckLib);
  u3host::capture_unit(kCheckBase);
  library(c, kCheckLib);
  baseline(c, kCheckBase);
  const bool same = u3host::unit_text(kCheckLib) == u3host::unit_text(kCheckBase);
  u3host::discard_unit(kCheckLib);
  u3host::discard_unit(kCheckBase);
  if (!same) state.SkipWithError("the lines differ");
  u3host::discard_unit(kNullUnit);

  std::uint64_t allocs = 0;
  {
    const u3bench::AllocationCount counting;
    library(c, kNullUnit);
    allocs = counting.count();
  }
  u3bench::side_by_side(
      state, 1e3, "library_ms", "sort_merge_ms", 1,
      [&] { return u3bench::seconds([&] { library(c, kNullUnit); }); },
      [&] { return u3bench::seconds([&] { baseline(c, kNullUnit); }); });
  state.counters["allocs_per_call"] = static_cast<double>(allocs);
}

}  // namespace

BENCHMARK(CMP_PAT)->UseManualTime()->Unit(benchmark::kMillisecond);
