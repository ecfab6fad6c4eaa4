// engine.hpp: the engine's side of a run: the case stated to the engine
// stand-in (components, streams, the block and its component group), the
// stream vectors the library reads and writes, and the engine routine that
// takes a stream back from x when its descriptor names the block.
#ifndef U3RUN_ENGINE_HPP
#define U3RUN_ENGINE_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "case_file.hpp"

namespace u3run {

struct Plant {
  // The case's streams, by group, in the order of the descriptors.
  std::vector<std::string> min, qin, mout, qout;
  std::vector<std::int64_t> ids_min, ids_qin, ids_mout, ids_qout;  // two packed words each
  std::vector<std::int64_t> cgid;  // the block's component group, or MISSING
  std::int64_t lsvec = 0, ncomp = 0;
  // Stream vectors: LSVEC words per material stream, one word per
  // information stream (at least one word of room per group).
  std::vector<double> svmin, qvin, svmout, qvout;
};

// States the case to the stand-in (which is reset first) and reads the
// streams' vectors.  std::invalid_argument when the stand-in refuses a part.
Plant state_case(const Case &c);
// The stream vectors of the engine's streams again (after U3SXTP wrote them
// through the engine): the material ones in SV, the information ones in QV.
void read_streams(Plant &p);
// The stream vectors back into the engine's streams (the engine keeps what
// U3SXTP wrote).
void write_streams(const Plant &p);

// The block's components (indices into the problem's list) for the property
// services of the model interface; empty: the services refuse every call.
void set_service_components(const std::vector<std::int64_t> &izsub);

// Makes the engine's routine for x back into a stream of the block findable
// (module XKUSER3, "U3_MSTRM_X2PLX_2").
void register_engine_routines();

}  // namespace u3run

#endif
