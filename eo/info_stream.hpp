// info_stream.hpp: where the values of a heat or a work stream lie in the
// engine's storage: a heat stream's one value, a work stream's two, from
// the plex index that DMS_LOCATM gives as its third argument.
#ifndef U3_EO_INFO_STREAM_HPP
#define U3_EO_INFO_STREAM_HPP

#include "streams/istrm.hpp"
#include "u3frame.hpp"

namespace u3::eo {

// The number of values of stream STREAM (1 heat, 2 work, 0 any other class
// or a stream without storage) and, when there are any, the plex index L of
// the first.  Valid until the next allocation.
inline fint info_values(fint stream, fint &l) {
  const fint cls = stream_class(stream);
  if (cls != sclass::heat && cls != sclass::work) return 0;
  fint lid = 0;
  l = 0;
  DMS_LOCATM(&stream, &lid, &l);
  if (l <= 0) return 0;
  return cls == sclass::work ? 2 : 1;
}

}  // namespace u3::eo

#endif  // U3_EO_INFO_STREAM_HPP
