// U3VGRP_SAVE_TO_BEAD: a new variable grouping bead holding a copy of a grouping record.
#include "grouping_bead.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3VGRP_SAVE_TO_BEAD(const int64_t *ih, int64_t *nbvgrp) try {
  *nbvgrp = u3::vgrp::save(*ih);
} catch (...) {
  u3::escaped("U3VGRP_SAVE_TO_BEAD");
}
