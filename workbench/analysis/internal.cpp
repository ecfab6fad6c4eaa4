// internal.cpp: entries compressed by rows or columns, names, and the reports' number format.
#include "internal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace u3run::detail {

namespace {

// Turns lists of 1-based matrix entries into sorted, duplicate-free compressed rows or columns,
// and formats names, numbers and tables for the text reports. compress checks its input before
// using an index, throws through refuse on a fault, and then counts, places, sorts and sums the
// entries. The table writer takes finished strings, so callers first build their cells with the
// naming and number helpers. The functions share no state.
std::string text_of(std::int64_t v) { return std::to_string(v); }

[[noreturn]] void refuse(std::string_view what, const std::string &why) {
  throw std::invalid_argument(std::string(what) + ": " + why);
}

}  // namespace

Compressed compress(const Entries &e, bool by_rows, std::string_view what, std::int64_t nrows,
                    std::int64_t ncols) {
  // Inputs first: sizes, then every index.
  if (e.nrows < 0 || e.ncols < 0)
    refuse(what, "negative size " + text_of(e.nrows) + " x " + text_of(e.ncols));
  const std::size_t nz = e.row.size();
  if (e.col.size() != nz)
    refuse(what, text_of(static_cast<std::int64_t>(nz)) + " row indices but " +
                     text_of(static_cast<std::int64_t>(e.col.size())) + " column indices");
  // An empty val is allowed with any number of entries and means a pattern without values.
  if (!e.val.empty() && e.val.size() != nz)
    refuse(what, text_of(static_cast<std::int64_t>(nz)) + " entries but " +
                     text_of(static_cast<std::int64_t>(e.val.size())) + " values");
  // The counting and placing below index arrays by these numbers without further checks, so every
  // index must pass here first.
  for (std::size_t k = 0; k < nz; ++k)
    if (e.row[k] < 1 || e.row[k] > e.nrows || e.col[k] < 1 || e.col[k] > e.ncols)
      refuse(what, "entry " + text_of(static_cast<std::int64_t>(k + 1)) + " (row " +
                       text_of(e.row[k]) + ", column " + text_of(e.col[k]) + ") lies outside its " +
                       text_of(e.nrows) + " x " + text_of(e.ncols) + " matrix");

  const std::vector<std::int64_t> &major = by_rows ? e.row : e.col;
  const std::vector<std::int64_t> &minor = by_rows ? e.col : e.row;
  Compressed c;
  // The requested sizes can only enlarge the matrix. spy_svg uses this to give both patterns the
  // same row count, which merge_rows relies on.
  c.nmajor = std::max(by_rows ? e.nrows : e.ncols, by_rows ? nrows : ncols);
  c.nminor = std::max(by_rows ? e.ncols : e.nrows, by_rows ? ncols : nrows);
  const bool values = !e.val.empty();

  // One counting pass by the major index, reading the entries in their order; then each
  // major's run sorted by the minor index (runs are short: an insertion sort, std::sort past
  // a few dozen entries); then duplicates, adjacent now, summed.
  c.ptr.assign(static_cast<std::size_t>(c.nmajor) + 1, 0);
  // The 1-based major index counts into the slot after its 0-based one, so the running sum yields
  // starts. Majors 2, 1, 2 with nmajor 2 count to {0, 1, 2} and sum to {0, 1, 3}.
  for (std::size_t k = 0; k < nz; ++k) ++c.ptr[static_cast<std::size_t>(major[k])];
  for (std::size_t i = 1; i < c.ptr.size(); ++i) c.ptr[i] += c.ptr[i - 1];
  // c.ptr[i] is now the end of major i-1's run and the start of major i's.
  struct Item {
    std::int64_t minor;
    double val;
  };
  std::vector<Item> items(nz);
  {
    // The write positions advance in a copy, because c.ptr must still delimit the runs in the loop
    // below.
    std::vector<std::int64_t> next(c.ptr.begin(), c.ptr.end() - 1);
    for (std::size_t k = 0; k < nz; ++k)
      items[static_cast<std::size_t>(next[static_cast<std::size_t>(major[k]) - 1]++)] = {
          minor[k] - 1, values ? e.val[k] : 0.0};
  }
  c.idx.resize(nz);
  if (values) c.val.resize(nz);
  std::size_t out = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(c.nmajor); ++i) {
    Item *const first = items.data() + c.ptr[i], *const last = items.data() + c.ptr[i + 1];
    if (last - first > 32) {
      std::sort(first, last, [](const Item &x, const Item &y) { return x.minor < y.minor; });
    } else {
      for (Item *p = first + 1; p < last; ++p) {
        const Item v = *p;
        Item *q = p;
        // Strict comparison keeps equal minors in input order; std::sort above gives no such
        // promise, so long runs may add duplicates in another order.
        for (; q > first && q[-1].minor > v.minor; --q) *q = q[-1];
        *q = v;
      }
    }
    // The old start has been read into first by now, while c.ptr[i + 1] keeps its old value until
    // the next pass needs it.
    c.ptr[i] = static_cast<std::int64_t>(out);
    for (const Item *p = first; p < last; ++p) {
      if (p > first && p->minor == p[-1].minor) {
        // out - 1 is the slot of the run's last kept entry, so three or more equal minors also
        // collect there.
        if (values) c.val[out - 1] += p->val;
        continue;
      }
      c.idx[out] = p->minor;
      if (values) c.val[out] = p->val;
      ++out;
    }
  }
  // The closing bound has to wait until the loop is done, since the last run reads its old value
  // as its end.
  c.ptr[static_cast<std::size_t>(c.nmajor)] = static_cast<std::int64_t>(out);
  c.idx.resize(out);
  if (values) c.val.resize(out);
  return c;
}

namespace {

// A k out of range or an empty name falls back to the prefix and number: with names {"a", ""} and
// 'E', k = 2 gives "E2" and k = 3 gives "E3".
std::string name_of(const std::vector<std::string> &names, std::int64_t k, char prefix) {
  if (k >= 1 && static_cast<std::size_t>(k) <= names.size() &&
      !names[static_cast<std::size_t>(k - 1)].empty())
    return names[static_cast<std::size_t>(k - 1)];
  return prefix + std::to_string(k);
}

}  // namespace

std::string equation_name(const Names &n, std::int64_t k) { return name_of(n.equations, k, 'E'); }
std::string variable_name(const Names &n, std::int64_t k) { return name_of(n.variables, k, 'X'); }

std::string figure(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char b[32];
  // The longest finite result, such as "-1.798e+308", has 11 characters, so b never truncates and
  // n is the true length.
  const int n = std::snprintf(b, sizeof b, "%.3e", v);
  return std::string(b, static_cast<std::size_t>(n));
}

void write_table(std::ostream &os, const std::vector<Column> &columns,
                 const std::vector<std::vector<std::string>> &rows) {
  std::vector<std::size_t> width(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) width[c] = columns[c].head.size();
  // Cells beyond the last head are ignored here and when printing; short rows are filled with
  // blanks.
  for (const auto &r : rows)
    for (std::size_t c = 0; c < columns.size() && c < r.size(); ++c)
      width[c] = std::max(width[c], r[c].size());
  // Heads, rule and rows all pass through this one lambda, which keeps their padding identical.
  const auto line = [&](auto cell) {
    std::string s = "   ";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string text = cell(c);
      const std::string pad(width[c] - std::min(width[c], text.size()), ' ');
      if (c > 0) s += "  ";
      s += columns[c].right ? pad + text : text + pad;
    }
    // For a line of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    os << s << '\n';
  };
  line([&](std::size_t c) { return columns[c].head; });
  line([&](std::size_t c) { return std::string(width[c], '-'); });
  for (const auto &r : rows)
    line([&](std::size_t c) { return c < r.size() ? r[c] : std::string(); });
}

// Only exactly 1 takes the singular; 0 gives "0 equations".
std::string count_of(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace u3run::detail
