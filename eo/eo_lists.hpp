// eo_lists.hpp: plex indices of the EO framework's vectors, from the
// handles of its variable lists, equation lists and sparse Jacobians, so
// that model code can address the framework's storage in place as B(L+i)
// or IB(L+i); re-based copies of the Jacobian's row and column indices.
#ifndef U3_EO_LISTS_HPP
#define U3_EO_LISTS_HPP

#include "u3frame.hpp"

namespace u3::eolist {

// Plex index of the first element of the vector that GETTER gives for
// HANDLE; 0 for handle 0 and for a vector without storage (null pointer).
fint vector_index(fint handle, double *(*getter)(rto_handle));
fint vector_index(fint handle, fint *(*getter)(rto_handle));

enum class Indices { rows, cols };

struct IndexVector {
  fint lb = 0;
  flogical lcopy = kFalse;  // true when LB names a copy made by this call
};

// The Jacobian's row or column index vector.  Without a copy asked for
// (bit 0 of LCOPY clear) and with the framework's offset 0: the plex index
// of the framework's own vector.  Otherwise a copy of the framework's
// capacity from RTO_IMALLOC, the caller's to release, holding each stored
// index less the offset (words past the stored entries as allocated); LB 0
// when the allocation is refused, a copy all the same.  Handle 0: LB 0, no
// copy.
IndexVector jacobian_indices(fint handle, Indices which, flogical lcopy);

}  // namespace u3::eolist

#endif  // U3_EO_LISTS_HPP
