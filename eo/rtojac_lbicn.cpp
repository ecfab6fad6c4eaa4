// RTOJAC_LBICN: plex index of a Jacobian's entry column indices, or of a re-based copy of them.
#include "eo_lists.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void rtojac_lbicn(const int64_t &handle, int64_t &lb, u3_logical &lcopy) {
  const u3::eolist::IndexVector v =
      u3::eolist::jacobian_indices(handle, u3::eolist::Indices::cols, lcopy);
  lb = v.lb;
  lcopy = v.lcopy;
}

}  // namespace u3

extern "C" void RTOJAC_LBICN(const int64_t *handle, int64_t *lb, u3_logical *lcopy) try {
  u3::rtojac_lbicn(*handle, *lb, *lcopy);
} catch (...) {
  u3::escaped("RTOJAC_LBICN");
}
