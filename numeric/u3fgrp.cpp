// U3FGRP: releases a variable grouping bead with its two array beads.
#include "grouping.hpp"
#include "u3util.h"

extern "C" void U3FGRP(int64_t *nbgrp) { u3::vgrp::free_grouping(*nbgrp); }
