// U3GPERTOL: the table of perturbation tolerances by variable type, every one 1.0.
#include "npat.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3GPERTOL(double pertol[100]) try {
  u3::npat::default_tolerances(pertol);
} catch (...) {
  u3::escaped("U3GPERTOL");
}
