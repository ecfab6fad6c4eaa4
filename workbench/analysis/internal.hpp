// internal.hpp: what the analysis routines share: a matrix's entries compressed by rows or
// by columns (sorted, duplicates summed; the solve's compressed columns for KLU too, in
// newton.cpp), the merge of two such matrices row by row, the names of equations and
// variables, and the one number format of the text reports.
#ifndef U3RUN_ANALYSIS_INTERNAL_HPP
#define U3RUN_ANALYSIS_INTERNAL_HPP

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.hpp"

namespace u3run::detail {

// A matrix compressed along its major dimension (rows, or columns): the minor indices of major
// k are idx[ptr[k]] to idx[ptr[k+1]-1], ascending and unique; all 0-based. val is empty when
// the entries have no values, else holds the sums of duplicate entries.
struct Compressed {
  std::int64_t nmajor = 0, nminor = 0;
  std::vector<std::int64_t> ptr, idx;
  std::vector<double> val;
  bool has_values() const { return !val.empty() || idx.empty(); }
};

// The entries of e, checked (sizes, every index inside the matrix) and compressed by rows
// (by_rows) or by columns, in one counting pass and a sort of each short run. A fault throws
// std::invalid_argument whose text starts with `what`. nrows and ncols, when larger than e's,
// give the compressed matrix more (empty) rows or columns.
Compressed compress(const Entries &e, bool by_rows, std::string_view what, std::int64_t nrows = 0,
                    std::int64_t ncols = 0);

// Walks two matrices compressed by rows, of the same sizes, entry by entry in the order of
// (row, column): visit(row, col, ka, kb), 0-based, with ka and kb the positions of the entry
// in a and b, or -1 where it is absent.
template <class Visit>
void merge_rows(const Compressed &a, const Compressed &b, Visit &&visit) {
  for (std::int64_t i = 0; i < a.nmajor; ++i) {
    std::int64_t ka = a.ptr[static_cast<std::size_t>(i)], kb = b.ptr[static_cast<std::size_t>(i)];
    const std::int64_t ea = a.ptr[static_cast<std::size_t>(i + 1)],
                       eb = b.ptr[static_cast<std::size_t>(i + 1)];
    while (ka < ea || kb < eb) {
      const std::int64_t ja = ka < ea ? a.idx[static_cast<std::size_t>(ka)] : INT64_MAX;
      const std::int64_t jb = kb < eb ? b.idx[static_cast<std::size_t>(kb)] : INT64_MAX;
      if (ja < jb)
        visit(i, ja, ka++, std::int64_t{-1});
      else if (jb < ja)
        visit(i, jb, std::int64_t{-1}, kb++);
      else
        visit(i, ja, ka++, kb++);
    }
  }
}

// The name of equation or variable k (1-based): the given one, or "E<k>" / "X<k>" when there
// is none.
std::string equation_name(const Names &, std::int64_t k);
std::string variable_name(const Names &, std::int64_t k);

// A figure of the text reports: "1.234e-05"; "inf", "nan" as they are.
std::string figure(double v);

// An aligned table of the text reports, indented by three blanks: the heads, a rule of dashes,
// then the rows; columns two blanks apart, each as wide as its widest cell, right-aligned
// where asked (figures) and left-aligned otherwise (names).
struct Column {
  std::string head;
  bool right = false;
};
void write_table(std::ostream &, const std::vector<Column> &,
                 const std::vector<std::vector<std::string>> &rows);

// "1 equation", "2 equations".
std::string count_of(std::int64_t n, std::string_view one, std::string_view many);

}  // namespace u3run::detail

#endif  // U3RUN_ANALYSIS_INTERNAL_HPP
