// U3FGRP: releases a variable grouping bead with its two array beads.
#include "grouping.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3FGRP(int64_t *nbgrp) try {
  u3::vgrp::free_grouping(*nbgrp);
} catch (...) {
  u3::escaped("U3FGRP");
}
