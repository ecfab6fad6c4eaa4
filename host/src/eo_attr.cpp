// eo_attr.cpp: the EO framework's variable attribute words: bits 0-6 the
// variable type code, bit 8 the fixed flag, other bits left alone.
#include <cstdint>

#include "u3host.hpp"

using u3host::kAttrFixed;
using u3host::kAttrTypeMask;

extern "C" {

// A code outside 0..99 is not a type code: the word is left as it was.
void U3VPPT(int64_t *vattr, const int64_t *code) {
  if (!vattr || !code || *code < 0 || *code > 99) return;
  *vattr = (*vattr & ~kAttrTypeMask) | *code;
}

void U3FXV(int64_t *vattr) {
  if (vattr) *vattr |= kAttrFixed;
}

int64_t U3VFXD(const int64_t *vattr) { return vattr && (*vattr & kAttrFixed) ? -1 : 0; }

void U3VGPT(const int64_t *vattr, int64_t *code) {
  if (code) *code = vattr ? (*vattr & kAttrTypeMask) : 0;
}

}  // extern "C"
