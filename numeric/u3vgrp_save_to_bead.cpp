// U3VGRP_SAVE_TO_BEAD: a new variable grouping bead holding a copy of a grouping record.
#include "grouping_bead.hpp"
#include "u3util.h"

extern "C" void U3VGRP_SAVE_TO_BEAD(const int64_t *ih, int64_t *nbvgrp) { *nbvgrp = u3::vgrp::save(*ih); }
