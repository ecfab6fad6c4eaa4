// descriptors.hpp: the words of the stream descriptors and the per-stream
// operations that build them, for the library's stream routines.
//
// A material stream descriptor and an information stream descriptor are
// both 16 INTEGER words; the constants below are 1-based word numbers.
#ifndef U3_STREAMS_DESCRIPTORS_HPP
#define U3_STREAMS_DESCRIPTORS_HPP

#include <array>

#include "u3frame.hpp"

namespace u3 {

constexpr fint kDescWords = 16;

// Material stream descriptor.
namespace mdesc {
constexpr fint kKF = 1;        // position in x of the first variable
constexpr fint kNCF = 2;       // NCOMP at build time
constexpr fint kID = 3;        // 3-4 stream ID
constexpr fint kKPH = 5;       // flash phase option
constexpr fint kKODE = 6;      // flash code
constexpr fint kNZC = 7;       // components of the stream's subset
constexpr fint kIMSIDX = 8;    // MSIDX slot of the subset
constexpr fint kBLKID = 9;     // 9-10 block ID
constexpr fint kSTRMFORM = 11; // stream form
}  // namespace mdesc

// Information stream descriptor.
namespace idesc {
constexpr fint kKF = 1;     // position in x of the only variable
constexpr fint kID = 2;     // 2-3 stream ID
constexpr fint kBLKID = 4;  // 4-5 block ID
}  // namespace idesc

// Word N (1-based) of a descriptor.
inline fint &dword(fint *desc, fint n) { return desc[n - 1]; }
inline fint dword(const fint *desc, fint n) { return desc[n - 1]; }

// Words N and N+1 of a descriptor (an ID), both read before the caller
// writes either anywhere: the destination may be the descriptor itself.
inline std::array<fint, 2> dpair(const fint *desc, fint n) {
  return {dword(desc, n), dword(desc, n + 1)};
}

// The words of a material stream descriptor read and written by their
// exports (KF, NZC and STRMFORM are read in stream_layout.hpp).
inline fint mstrm_ncf(const fint *desc) { return dword(desc, mdesc::kNCF); }
inline fint mstrm_kph(const fint *desc) { return dword(desc, mdesc::kKPH); }
inline void set_mstrm_kph(fint *desc, fint kph) { dword(desc, mdesc::kKPH) = kph; }
inline fint mstrm_kode(const fint *desc) { return dword(desc, mdesc::kKODE); }
inline void set_mstrm_kode(fint *desc, fint kode) { dword(desc, mdesc::kKODE) = kode; }
inline void set_mstrm_form(fint *desc, fint form) { dword(desc, mdesc::kSTRMFORM) = form; }

// An ID of a descriptor (words N and N+1) copied into OUT, which may be the
// descriptor itself: both words are read before either is written.
inline void copy_dpair(const fint *desc, fint n, fint out[2]) {
  const std::array<fint, 2> w = dpair(desc, n);
  out[0] = w[0];
  out[1] = w[1];
}
inline void mstrm_id(const fint *desc, fint id[2]) { copy_dpair(desc, mdesc::kID, id); }
inline void mstrm_blkid(const fint *desc, fint blkid[2]) { copy_dpair(desc, mdesc::kBLKID, blkid); }
inline void istrm_id(const fint *desc, fint id[2]) { copy_dpair(desc, idesc::kID, id); }

// The EO stream form: word 3 of U3_U3EOOPT when it lies in 0..3, else 1.
fint get_eoform();

// True when the material stream class is the conventional one (one
// substream, of type 1); otherwise asks the engine's gate and, when it lets
// the message through, prints the two-line message.
bool mstrm_is_conven(fint nsubst, const fint *subtype);

// Words 1-11 of a material stream descriptor; words 12-16 are left alone.
void mstrm_create_desc(fint kf, const fint id[2], fint imsidx, fint desc[kDescWords]);
// The same with NZC given: the count of slot IMSIDX's subset once it is
// registered (a build writes its descriptors before it registers).
void mstrm_create_desc(fint kf, const fint id[2], fint imsidx, fint nzc, fint desc[kDescWords]);

// Words 1-5 of an information stream descriptor; words 6-16 are left alone.
void istrm_create_desc(fint kf, const fint id[2], fint desc[kDescWords]);

}  // namespace u3

#endif  // U3_STREAMS_DESCRIPTORS_HPP
