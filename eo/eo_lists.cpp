// eo_lists.cpp: plex indices of the EO framework's vectors and re-based
// copies of the Jacobian's index vectors.
#include "eo_lists.hpp"

#include <algorithm>
#include <type_traits>

namespace u3::eolist {

namespace {

template <class T>
fint index_of(fint handle, T *(*getter)(rto_handle)) {
  if (handle == 0) return 0;
  T *p = getter(handle);
  if (p == nullptr) return 0;
  if constexpr (std::is_same_v<T, double>) return rto_dptr2plex_c(p);
  else return rto_iptr2plex_c(p);
}

fint *indices_of(fint handle, Indices which) {
  return which == Indices::rows ? rtojac_rowptr(handle) : rtojac_colptr(handle);
}

}  // namespace

fint vector_index(fint handle, double *(*getter)(rto_handle)) { return index_of(handle, getter); }
fint vector_index(fint handle, fint *(*getter)(rto_handle)) { return index_of(handle, getter); }

IndexVector jacobian_indices(fint handle, Indices which, flogical lcopy) {
  const bool copy_asked = is_true(lcopy);
  if (handle == 0) return {};
  const fint d = which == Indices::rows ? rtojac_rowoffset(handle) : rtojac_coloffset(handle);
  if (!copy_asked && d == 0) {
    const fint *p = indices_of(handle, which);
    return {p != nullptr ? rto_iptr2plex_c(p) : 0, kFalse};
  }
  const fint capacity = rtojac_capacity(handle);
  const fint lb = RTO_IMALLOC(&capacity);
  if (lb == 0) return {0, kTrue};
  // The allocation may have moved the plex, and the framework's vector with
  // it: its address is asked for now.  Nothing is written past the block.
  const fint n = std::min(rtojac_size(handle), capacity);
  const fint *src = indices_of(handle, which);
  if (src != nullptr) {
    fint *dst = ib0() + lb;
    for (fint i = 0; i < n; ++i) dst[i] = src[i] - d;
  }
  return {lb, kTrue};
}

}  // namespace u3::eolist
