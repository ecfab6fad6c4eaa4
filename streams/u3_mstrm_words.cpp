// U3_MSTRM_NCF, _NZC, _ID, _BLKID, _KPH, _KODE, _STRMFORM and the setters
// of KPH, KODE and STRMFORM: words of a material stream descriptor.
#include "descriptors.hpp"
#include "u3util.h"

namespace {

using u3::dword;
namespace md = u3::mdesc;

// Both words are read before either is written, so the pair comes out right even when OUT overlaps
// the descriptor words.
void copy_pair(const int64_t *desc, int64_t word, int64_t out[2]) {
  const int64_t a = dword(desc, word), b = dword(desc, word + 1);
  out[0] = a;
  out[1] = b;
}

}  // namespace

extern "C" void U3_MSTRM_NCF(const int64_t desc[16], int64_t *ncf) { *ncf = dword(desc, md::kNCF); }

extern "C" void U3_MSTRM_NZC(const int64_t desc[16], int64_t *nzc) { *nzc = dword(desc, md::kNZC); }

extern "C" void U3_MSTRM_ID(const int64_t desc[16], int64_t id[2]) { copy_pair(desc, md::kID, id); }

extern "C" void U3_MSTRM_BLKID(const int64_t desc[16], int64_t blkid[2]) {
  copy_pair(desc, md::kBLKID, blkid);
}

extern "C" void U3_MSTRM_KPH(const int64_t desc[16], int64_t *kph) { *kph = dword(desc, md::kKPH); }

// Stored unchecked. The flash of U3_MSTRM_X2PLX asks for one phase when this word is not 0 and for
// two when it is 0.
extern "C" void U3_MSTRM_SET_KPH(int64_t desc[16], const int64_t *kph) {
  dword(desc, md::kKPH) = *kph;
}

extern "C" void U3_MSTRM_KODE(const int64_t desc[16], int64_t *kode) {
  *kode = dword(desc, md::kKODE);
}

// Stored unchecked. U3_MSTRM_X2PLX flashes for 1, 2 and 4, skips the flash for 0 or less, and
// answers other values with its bad-code message.
extern "C" void U3_MSTRM_SET_KODE(int64_t desc[16], const int64_t *kode) {
  dword(desc, md::kKODE) = *kode;
}

extern "C" void U3_MSTRM_STRMFORM(const int64_t desc[16], int64_t *strmform) {
  *strmform = dword(desc, md::kSTRMFORM);
}

// U3_MSTRM_NY counts NZC + 5 variables for forms 1 to 3 and NZC + 3 otherwise, so a new form
// changes the stream's length in x.
extern "C" void U3_MSTRM_SET_STRMFORM(int64_t desc[16], const int64_t *strmform) {
  dword(desc, md::kSTRMFORM) = *strmform;
}
