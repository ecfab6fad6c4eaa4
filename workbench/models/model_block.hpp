// model_block.hpp: what a C++ model keeps of its block from
// u3run_model_setup: the block record, the block's components and copies of
// the four groups of descriptors (the workbench's arrays are valid only
// during the call that passes them); and the pieces that several models
// state alike.
#ifndef U3RUN_MODEL_BLOCK_HPP
#define U3RUN_MODEL_BLOCK_HPP

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "u3run_model.h"
#include "u3util.h"

namespace u3model {

struct ModelBlock {
  u3run_block blk{};
  std::vector<std::int64_t> izsub, dmin, dqin, dmout, dqout;

  void take(const u3run_block *b, const int64_t iz[], const int64_t *descmin, const int64_t *descqin,
            const int64_t *descmout, const int64_t *descqout) {
    blk = *b;
    izsub.assign(iz, iz + b->nzsub);
    dmin = copy(descmin, b->nmin);
    dqin = copy(descqin, b->nqin);
    dmout = copy(descmout, b->nmout);
    dqout = copy(descqout, b->nqout);
  }

  // Whether the block states the outlet's total flow (below) in place of the
  // overall mass balance: when the case leaves that out.
  bool states_total_flow() const { return !(blk.lovbal & 1); }

  // One descriptor of room at least, so that data() is never null.
  static std::vector<std::int64_t> copy(const std::int64_t *d, std::int64_t n) {
    std::vector<std::int64_t> v(static_cast<std::size_t>(16 * (n > 0 ? n : 1)), 0);
    if (n > 0) std::memcpy(v.data(), d, static_cast<std::size_t>(16 * n) * sizeof(std::int64_t));
    return v;
  }
};

// A block of one material stream in and one out, heat or work streams in
// only, in the component-flow form.
inline bool one_in_one_out(const u3run_block *b) {
  return b->nmin == 1 && b->nmout == 1 && b->nqout == 0 && b->eoform == 0;
}

// A parameter's name, and text value K (from 0) of a text parameter with its
// trailing blanks dropped, from the arguments of u3run_model_param.
inline std::string param_name(const char name[], const int64_t *len) {
  return std::string(name, static_cast<std::size_t>(*len));
}
inline std::string param_text(const char text[], const int64_t *width, int64_t k) {
  std::string s(text + k * *width, static_cast<std::size_t>(*width));
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The outlet's total flow, the equation that a block of one material outlet
// states in place of the overall mass balance when the case leaves that out
// (without either, nothing ties FT(out) to the component flows):
//   TOTAL_FLOW:  sum of FI(out) over the block's components - FT(out) = 0.
// Its entries, in this order: FI(out) for i = 1..NZSUB, then FT(out), with
// derivatives 1 and -1.  DESC is the outlet's descriptor.
inline std::int64_t total_flow_entries(const u3run_block &b) { return b.nzsub + 1; }

// Its name into NAME (NWORD words).
inline void total_flow_name(const u3run_block &b, const std::int64_t *nword, std::int64_t name[]) {
  U3ENAM(b.blkid, "TOTAL_FLOW", nword, name, 10);
}

inline double total_flow_residual(const u3run_block &b, const std::int64_t desc[], const double x[]) {
  double sum = 0;
  for (std::int64_t i = 1; i <= b.nzsub; ++i) sum += x[U3_MSTRM_KFI(desc, &i) - 1];
  return sum - x[U3_MSTRM_KFT(desc) - 1];
}

// Its entries as equation ROW, from entry NJAC on (0-based); NJAC is advanced.
inline void total_flow_pattern(const u3run_block &b, const std::int64_t desc[], std::int64_t row, std::int64_t irow[],
                               std::int64_t icol[], std::int64_t &njac) {
  for (std::int64_t i = 1; i <= b.nzsub; ++i) {
    irow[njac] = row;
    icol[njac++] = U3_MSTRM_KFI(desc, &i);
  }
  irow[njac] = row;
  icol[njac++] = U3_MSTRM_KFT(desc);
}

inline void total_flow_jacobian(const u3run_block &b, double vjac[], std::int64_t &njac) {
  for (std::int64_t i = 1; i <= b.nzsub; ++i) vjac[njac++] = 1.0;
  vjac[njac++] = -1.0;
}

}  // namespace u3model

#endif
