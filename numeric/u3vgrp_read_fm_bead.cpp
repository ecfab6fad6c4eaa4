// U3VGRP_READ_FM_BEAD: a new grouping record holding a copy of a variable grouping bead.
#include "grouping_bead.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void vgrp_read_fm_bead(const int64_t &nbvgrp, int64_t &ih) {
  if (nbvgrp <= 0) return;
  ih = u3::vgrp::read(nbvgrp);
}

}  // namespace u3

extern "C" void U3VGRP_READ_FM_BEAD(const int64_t *nbvgrp, int64_t *ih) try {
  u3::vgrp_read_fm_bead(*nbvgrp, *ih);
} catch (...) {
  u3::escaped("U3VGRP_READ_FM_BEAD");
}
