// substream_site.hpp: where a substream transfer reads and writes, found
// and checked before it moves anything, and the messages it raises.
#ifndef U3_EO_SUBSTREAM_SITE_HPP
#define U3_EO_SUBSTREAM_SITE_HPP

#include <string>
#include <string_view>

#include "substream.hpp"

namespace u3::eo {

enum class Direction { to_vector, to_plex };

// The substream's place, as located when it was found.
struct Site {
  bool ok = false;
  fint subpos = 0;   // SUBPOS(ISUB)
  fint first = 0;    // plex index of the substream's word 1
  fint nwords = 0;   // words of the stream's data up to the substream's last
  fint carried = 0;  // n: the components that IMAP places
};

// The substream of S, checked: a known basis (else the severe message of
// direction D), ISUB from 1, a stream the engine has, SUBPOS from 1, and a
// map whose places are 1..n each once, so that nothing is read or written
// beyond the stream's variables and no component's value is written over
// another's (else an inconsistency line).  OK false, and nothing moved,
// when a check fails.  Calls no engine service that may move the plex,
// except for the message.
Site find_substream(const Substream &s, Direction d);

// What a component map's places are.  DENSE: every place lies in 1..n,
// n the number of places given (elements above 0), and none is given
// twice, so that the places are 1..n each once.
enum class Places { dense, beyond, repeated };

// The places of IMAP(1..NCOMP), their number in CARRIED.  BEYOND when a
// place lies above that number (whether or not one is also repeated).
// Reads the map once when its places are 1, 2, ... in order, uncarried
// components between or not; any other map of up to 8192 components at
// most three times; a larger one once more for each further 8192 places.
// Allocates nothing.
Places check_places(const fint *imap, fint ncomp, fint &carried);

// The plex index of the substream's word 1, the stream located anew (after
// an engine call, which may have moved the plex); 0 when it is gone.
fint relocate_substream(fint stream, fint subpos);

// The ID of stream STREAM as located now (8 characters, blank when the
// engine has no such stream); the ID and the diagnostic level of block
// BLOCK as the engine gives them.
std::string stream_id(fint stream);
std::string block_id(fint block);
fint block_kdiag(fint block);

// "!! u3_mstrm_p2x: " or "!! u3_mstrm_x2p: ".
std::string_view inconsistency_tag(Direction d);

}  // namespace u3::eo

#endif  // U3_EO_SUBSTREAM_SITE_HPP
