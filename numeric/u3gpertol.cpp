// U3GPERTOL: the table of perturbation tolerances by variable type, every one 1.0.
#include "npat.hpp"
#include "u3util.h"

extern "C" void U3GPERTOL(double pertol[100]) { u3::npat::default_tolerances(pertol); }
