// attr_transfer.hpp: component attributes of a stream moved between the
// engine's storage and the values of the EO variables named after them.
#ifndef U3_EO_ATTR_TRANSFER_HPP
#define U3_EO_ATTR_TRANSFER_HPP

#include "u3frame.hpp"

namespace u3 {

enum class AttrDirection { p2x, x2p };

// For each of the NATTR variables VARIDX(i) of the variable list VARLIST
// whose name stands for a catalyst or polymer attribute value (see
// attr_name.hpp): P2X copies the value's plex word of stream STREAM into
// OUT(i), X2P copies IN(i) into it (the other array is not used).  The catalyst group's names are
// handled in a first pass, the polymer group's in a second; a group takes
// part when the polymer paragraph has it and its first word is non-zero.
// Nothing for STREAM or NATTR below 1.  A name that does not fit the
// tables (an attribute or segment they do not have, a site or segment
// outside the attribute's values, a site that is no integer, a missing
// comma or parenthesis) is reported as a severe message of
// "u3_mstrm_attr", at BLOCK's diagnostic level, and its variable is
// skipped; no plex word outside the attribute's values is touched.  At a
// diagnostic level of 6 or more every step is traced on the report unit.
// Not re-entrant.
void mstrm_attr_transfer(AttrDirection dir, fint block, fint stream, fint nattr,
                         const fint *varidx, const double *in, double *out, fint varlist);

}  // namespace u3

#endif  // U3_EO_ATTR_TRANSFER_HPP
