// U3_MSTRM__NY: the number of variables of a material stream class in the component-flow form.
//
// Its component flows and three more.
#include "mstrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void class_ny(const int64_t &nsubst, const int64_t subtype[], int64_t &ny) {
  ny = u3::MstrmLayout{1, u3::class_ncf(nsubst, subtype), false}.ny();
}

}  // namespace u3

extern "C" void U3_MSTRM__NY(const int64_t *nsubst, const int64_t subtype[], int64_t *ny) try {
  u3::class_ny(*nsubst, subtype, *ny);
} catch (...) {
  u3::escaped("U3_MSTRM__NY");
}
