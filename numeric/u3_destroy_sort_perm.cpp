// U3_DESTROY_SORT_PERM: releases a sort permutation bead.
#include "sort_perm.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_DESTROY_SORT_PERM(const int64_t *nbperm) try {
  u3::sortperm::destroy(*nbperm);
} catch (...) {
  u3::escaped("U3_DESTROY_SORT_PERM");
}
