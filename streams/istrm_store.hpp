// istrm_store.hpp: the stored value of an information stream in the
// engine's storage: the REAL at the data location that SHS_LOCATS gives.
#ifndef U3_STREAMS_ISTRM_STORE_HPP
#define U3_STREAMS_ISTRM_STORE_HPP

#include "istrm.hpp"
#include "u3frame.hpp"

namespace u3 {

// The plex index of the stored value of stream ISTRM, 0 or less when the
// engine has no storage for it.  Valid until the next allocation.
inline fint istrm_value_index(fint istrm) {
  fint lid = 0, ldat = 0;
  SHS_LOCATS(&istrm, &lid, &ldat);
  return ldat;
}

// True when stream ISTRM is of an information class (heat, work or any
// other but material): only such a stream has a stored value.  The storage
// of a material stream begins with its first component flow.
inline bool has_stored_value(fint istrm) { return stream_class(istrm) != sclass::material; }

// Stores VALUE as the value of stream ISTRM; nothing when it has no storage.
inline void store_istrm_value(fint istrm, double value) {
  const fint ldat = istrm_value_index(istrm);
  if (ldat > 0) B(ldat) = value;
}

}  // namespace u3

#endif  // U3_STREAMS_ISTRM_STORE_HPP
