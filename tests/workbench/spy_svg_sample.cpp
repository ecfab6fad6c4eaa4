// spy_svg_sample: writes to standard output the spy plot of a small fixture whose names hold
// every character that needs escaping; check_spy_svg.py parses it.
#include <iostream>

#include "analysis.hpp"

int main() {
  u3run::Entries analytic, numeric;
  analytic.nrows = numeric.nrows = 3;
  analytic.ncols = numeric.ncols = 4;
  // Both: (1,1), (2,2), (3,4); analytic only: (1,3); numerical only: (3,1), (2,4).
  analytic.row = {1, 2, 3, 1, 2};
  analytic.col = {1, 2, 4, 3, 2};
  numeric.row = {3, 2, 1, 2, 3};
  numeric.col = {1, 2, 1, 4, 4};
  const u3run::Names names = {{"B.E<1>", "B.E&2", "B.\"E3\""}, {"S1.F.A'", "S1.T \xc2\xb0" "C", "ctl\x07", "bad\xc3"}};
  std::cout << u3run::spy_svg(analytic, numeric, names);
  return 0;
}
