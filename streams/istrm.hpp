// istrm.hpp: the class of a stream as the engine keeps it, and the kind
// test of an information stream descriptor, for the information stream
// accessors and the routines that tell heat from work.
//
// A stream's class lies in two engine beads: the stream's own bead, whose
// word 9 is the number of its class bead, and the class bead, whose word 8
// says whether its name counts (> 0) and whose word 3 is the name, packed
// ("HEAT", "WORK").
#ifndef U3_STREAMS_ISTRM_HPP
#define U3_STREAMS_ISTRM_HPP

#include <string_view>

#include "u3frame.hpp"

namespace u3 {

// Stream classes, as U3_GETSCL answers.  `unknown` is never an answer of
// the lookup: the kind test uses it for an ID the engine does not know.
namespace sclass {
inline constexpr fint unknown = 0;
inline constexpr fint material = 1;  // also: no class information
inline constexpr fint heat = 2;
inline constexpr fint work = 3;
inline constexpr fint other = 4;
}  // namespace sclass

// Variable type codes of an information stream's variable.
inline constexpr fint kHeatTypeCode = 13;
inline constexpr fint kInfoTypeCode = 19;

// The class of the stream whose bead number is ISTRM.
fint stream_class(fint istrm);

// The class of the stream named in information stream descriptor DESC.
// When the engine does not know its ID, writes TAG and "unable to determine
// info stream class" as one line on standard output and answers unknown.
fint istrm_kind(const fint *desc, std::string_view tag);

// The text after the tag of the kind test's line.
inline constexpr std::string_view kNoInfoClass = "unable to determine info stream class";

}  // namespace u3

#endif  // U3_STREAMS_ISTRM_HPP
