// commons.cpp: the engine's common blocks, exported as data, and their
// values at load.
#include <bit>
#include <cstdint>
#include <cstring>

#include "host.hpp"
#include "u3host.h"

// Sizes are generous: the library reads only the words named in u3host.h.
extern "C" {
int64_t DMS_NCOMP[16];
int64_t PPEXEC_USER[16];
int64_t DMS_GLOBAL[16];
double DMS_RGLOB[16];
int64_t DMS_IPOFF1[400];
int64_t DMS_IPOFF4[16];
int64_t DMS_PPCTBL[16];
double UU_SCLBLK[8];
int64_t UU_USER3RT[4];
int64_t U3_SUP2[32];
char DMS_ERROUT[10][80];
}

namespace u3host::detail {

void set_common_defaults() {
  std::memset(DMS_NCOMP, 0, sizeof DMS_NCOMP);  // no components until a problem is set
  std::memset(PPEXEC_USER, 0, sizeof PPEXEC_USER);
  std::memset(DMS_GLOBAL, 0, sizeof DMS_GLOBAL);
  std::memset(DMS_IPOFF1, 0, sizeof DMS_IPOFF1);
  std::memset(DMS_IPOFF4, 0, sizeof DMS_IPOFF4);
  std::memset(DMS_PPCTBL, 0, sizeof DMS_PPCTBL);  // no component tables
  std::memset(UU_USER3RT, 0, sizeof UU_USER3RT);  // run-time entry not yet bound
  std::memset(U3_SUP2, 0, sizeof U3_SUP2);
  for (double &d : DMS_RGLOB) d = 0.0;

  // PPEXEC_USER word 1: the REAL missing marker 1.0e35, held as its bits.
  PPEXEC_USER[0] = std::bit_cast<int64_t>(1.0e35);
  // word 2: the INTEGER missing marker.
  PPEXEC_USER[1] = -99999;
  // word 7: diagnostic level of the stream utilities; word 8: of history output.
  PPEXEC_USER[6] = 4;
  PPEXEC_USER[7] = 4;

  // DMS_GLOBAL word 5: the report unit, 6 (standard output unless routed).
  DMS_GLOBAL[4] = 6;
  // word 6: diagnostic level where no block is at hand.
  DMS_GLOBAL[5] = 4;
  // word 8: the message-gate argument, also a stop value larger than any
  // column number.
  DMS_GLOBAL[7] = 2147483647;

  // DMS_RGLOB word 1: the missing value; word 2: the flow tolerance.
  DMS_RGLOB[0] = 1.0e35;
  DMS_RGLOB[1] = 1.0e-10;

  // UU_SCLBLK words 1-7: the seven scale factors, all 1 until a model sets them.
  for (int i = 0; i < 8; ++i) UU_SCLBLK[i] = i < 7 ? 1.0 : 0.0;

  // The message buffer: all blank.
  std::memset(DMS_ERROUT, ' ', sizeof DMS_ERROUT);
}

}  // namespace u3host::detail
