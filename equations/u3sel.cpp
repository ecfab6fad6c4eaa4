// U3SEL: the names of a block's stream-set equations appended to a list of names.
//
// In their order: the overall mass balance, the component balances, then the
// energy balance.
#include "balance.hpp"
#include "count.hpp"
#include "names.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {
namespace {

// NEQS is the number of the names, kNoFit when it does not fit.  When the
// last name's position would not fit, nothing is written and NEQ becomes kNoFit.
void stream_set_names(bool any_stream, fint neqs, const fint blkid[2],
                      std::span<const fint> icbal, bool overall, fint nword, fint &neq,
                      fint *enames) {
  if (neq >= 0 && count_add(neq, neqs) == kNoFit) {
    neq = kNoFit;
    return;
  }
  StreamEqnNamer names(blkid);
  append_mass_balance_names(names, icbal, overall, nword, neq, enames);
  // The energy balance exists as soon as the block has a stream.
  if (any_stream) append_eqn_name(names, eqkind::energy, nword, neq, enames);
}

}  // namespace
void sel(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
         const int64_t blkid[2], const int64_t &ncbal, const int64_t icbal[],
         const u3_logical &lovbal, const int64_t &nword, int64_t &neq, int64_t enames[]) {
  // The four counts summed as they are given, as U3SNF and U3SETF sum them,
  // so that the names appended are exactly the equations those count and scale.
  const bool any_stream = u3::sum_positive(nmin, nqin, nmout, nqout);
  const u3::fint neqs =
      u3::stream_set_equations(nmin, nqin, nmout, nqout, ncbal, u3::is_true(lovbal));
  const std::size_t nc = ncbal > 0 ? static_cast<std::size_t>(ncbal) : 0;
  u3::stream_set_names(any_stream, neqs, blkid, std::span<const u3::fint>(icbal, nc),
                       u3::is_true(lovbal), nword, neq, enames);
}

}  // namespace u3

extern "C" void U3SEL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                      const int64_t *nqout, const int64_t blkid[2], const int64_t *ncbal,
                      const int64_t icbal[], const u3_logical *lovbal, const int64_t *nword,
                      int64_t *neq, int64_t enames[]) try {
  u3::sel(*nmin, *nqin, *nmout, *nqout, blkid, *ncbal, icbal, *lovbal, *nword, *neq, enames);
} catch (...) {
  u3::escaped("U3SEL");
}
