// U3_GETSCL, U3_GETSCL_C: the class of a stream (material, heat, work, other) from its bead and
//   its class bead.
#include "bead.hpp"
#include "istrm.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

namespace {

constexpr fint kClassWord = 9;      // stream bead: number of the class bead
constexpr fint kNameCounts = 8;     // class bead: > 0 when the name is looked at
constexpr fint kClassName = 3;      // class bead: the name, packed

}  // namespace

fint stream_class(fint istrm) {
  // A bead without the class word carries no class information.
  if (bead::length(istrm) < kClassWord) return sclass::material;
  const fint iclass = bead::word(istrm, kClassWord);

  // A class word that names no bead, or a class bead too short to hold the
  // words read below, is no class information either.
  if (bead::length(iclass) < kNameCounts || bead::word(iclass, kNameCounts) <= 0)
    return sclass::material;

  const fint name = bead::word(iclass, kClassName);
  if (name == pack4("HEAT")) return sclass::heat;
  if (name == pack4("WORK")) return sclass::work;
  return sclass::other;
}

}  // namespace u3

extern "C" void U3_GETSCL(const int64_t *istrm, int64_t *iclass) try {
  *iclass = u3::stream_class(*istrm);
} catch (...) {
  u3::escaped("U3_GETSCL");
}

extern "C" void U3_GETSCL_C(int64_t istrm, int64_t *iclass) try {
  *iclass = u3::stream_class(istrm);
} catch (...) {
  u3::escaped("U3_GETSCL_C");
}
