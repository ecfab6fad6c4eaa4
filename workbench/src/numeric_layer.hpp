// numeric_layer.hpp: the library's numeric layer for a run: its bead and public parameters
// from the case's options, the numerical pattern (U3NPAT, with the room it needs) and the
// numerical Jacobian (U3NJAC on column groups, U3VGRP), both by reverse communication with the
// model's residuals.
#ifndef U3RUN_NUMERIC_LAYER_HPP
#define U3RUN_NUMERIC_LAYER_HPP

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "block.hpp"
#include "case_file.hpp"
#include "guarded_array.hpp"

namespace u3run {

// The room for U3NPAT's next call, HAVE so far: the NNZ entries found and one variable's NAE
// more, grown at least twofold, never beyond NAE x NY.
std::size_t npat_room(std::size_t have, std::int64_t nnz, std::int64_t nae, std::int64_t ny);

// The model's residuals at X into F, as the library's reverse communication asks for them.
using Residuals = std::function<void(std::vector<double> &x, GuardedArray<double> &f)>;

class NumericLayer {
 public:
  // Of the block's sizes and variables (as they stand at each call).
  NumericLayer(const Block &b, const Variables &v, Residuals residuals)
      : block_(b), vars_(v), residuals_(std::move(residuals)) {}

  // The bead made, the options set, the public parameters read back; a Fault when the bead
  // cannot be made.
  void open(const Options &o);
  // The bead released (when it was made).
  void close();

  // U3NPAT from a copy of X (it may move zeros).
  void pattern(std::vector<double> x, Pattern &out);
  // U3NJAC's values on PAT, by column groups of the free variables or, with WITH_FIXED, of all.
  void jacobian(std::vector<double> &x, const Pattern &pat, bool with_fixed,
                std::vector<double> &vjac);
  // Column groups of PAT handed to the bead: of the free variables for the solve, of all for
  // a comparison of the Jacobians.
  void group(const Pattern &pat, bool with_fixed = false);
  // A new pattern's ID.
  std::uint64_t new_id() { return ++ids_; }

  // The public parameters.
  std::int64_t nubead = 0, numflg = 0, cmpflg = 0, imovez = 1;
  double persiz = 0, zertol = 0, zmvtol = 0, cjrtol = 0, cjztol = 0;
  std::vector<double> pertol = std::vector<double>(100);

 private:
  template <class Call>
  void reverse(std::vector<double> &x, GuardedArray<double> &f, const std::int64_t &icallf,
               const char *what, const char *routine, Call call);

  const Block &block_;
  const Variables &vars_;
  Residuals residuals_;
  // The pattern the column groups were made for, and whether with the fixed variables.
  std::uint64_t grouped_ = 0, ids_ = 0;
  bool grouped_with_fixed_ = false;
};

}  // namespace u3run

#endif
