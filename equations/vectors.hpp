// vectors.hpp: the copy of REAL vectors that the vector and scaling routines share.
#ifndef U3_EQUATIONS_VECTORS_HPP
#define U3_EQUATIONS_VECTORS_HPP

#include <cstring>

#include "u3frame.hpp"

namespace u3 {

// RDST(1..N) <- RSRC(1..N), bit for bit (NaN payloads and signed zeros kept),
// overlapping vectors as if through a temporary; nothing when N <= 0.
inline void copy_reals(fint n, const double *rsrc, double *rdst) {
  if (n <= 0) return;
  std::memmove(rdst, rsrc, static_cast<std::size_t>(n) * sizeof(double));
}

}  // namespace u3

#endif  // U3_EQUATIONS_VECTORS_HPP
