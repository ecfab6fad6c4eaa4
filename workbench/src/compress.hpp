// compress.hpp: the compressed EO problem: the free variables, the retained
// equations and the Jacobian entries between them, each mapped to its full
// index, as the library's EO permutations build it from the variables' and
// equations' attribute words.
#ifndef U3RUN_COMPRESS_HPP
#define U3RUN_COMPRESS_HPP

#include <cstdint>
#include <vector>

namespace u3run {

struct Compression {
  std::int64_t nvar = 0, neqn = 0, njac = 0;  // full counts
  std::vector<std::int64_t> var;       // compressed variable k (from 0) -> full index (from 1)
  std::vector<std::int64_t> eqn;       // compressed equation k -> full index
  std::vector<std::int64_t> entry;     // kept entry k -> full entry index (from 1)
  std::vector<std::int64_t> row, col;  // kept entry k: compressed row and column (from 1)
  std::vector<std::int64_t> eattr;     // the full equations' attribute words
};

// Equation attribute words for NEQ equations, each included and of math
// type 0 (U3INCR, U3RPMT).
std::vector<std::int64_t> equation_attributes(std::int64_t neq);

// VATTR: variable attribute words (fixed ones are dropped); EATTR: equation
// attribute words (excluded ones and those of math type 5 are dropped);
// IROW, ICOL: the full pattern.  Through ZQ_U3PERM_VAR_CREATE, _EQN_CREATE,
// _JAC_CREATE, _JAC_COPY_APPLY_ROW and _COL; their records and arrays are
// read and released (RTO_IFREE) before it returns.  std::runtime_error when
// the engine refuses room for them.
Compression compress(const std::vector<std::int64_t> &vattr, const std::vector<std::int64_t> &eattr,
                     const std::vector<std::int64_t> &irow, const std::vector<std::int64_t> &icol);

}  // namespace u3run

#endif
