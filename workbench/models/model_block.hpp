// model_block.hpp: what a C++ model keeps of its block from
// u3run_model_setup: the block record, the block's components and copies of
// the four groups of descriptors (the workbench's arrays are valid only
// during the call that passes them), and the reason of its last failure for
// u3run_model_message; and the pieces that several models state alike.
#ifndef U3RUN_MODEL_BLOCK_HPP
#define U3RUN_MODEL_BLOCK_HPP

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "u3run_model.h"
#include "u3util.h"

namespace u3model {

// The material inlets a model takes: exactly one, or one or more.
enum class Inlets { one, some };

// Why block B does not have the shape of a model of INLETS material inlets,
// one material outlet, heat or work streams in only, in the component-flow
// form; "" when it has.
inline std::string misfit(const u3run_block &b, Inlets inlets) {
  auto count = [](std::int64_t n, const char *what) {
    return "the block has " + (n == 0 ? std::string("no") : std::to_string(n)) + " " + what +
           (n == 1 ? "" : "s");
  };
  if (inlets == Inlets::one ? b.nmin != 1 : b.nmin < 1)
    return count(b.nmin, "material inlet") + "; this model takes " +
           (inlets == Inlets::one ? "one" : "one or more");
  if (b.nmout != 1) return count(b.nmout, "material outlet") + "; this model takes one";
  if (b.nqout != 0) return count(b.nqout, "outlet heat or work stream") + "; this model takes none";
  if (b.eoform != 0)
    return "the case's stream form is " + std::to_string(b.eoform) +
           " (options.form); this model works in the component-flow form, 0, only";
  return "";
}

struct ModelBlock {
  u3run_block blk{};
  std::vector<std::int64_t> izsub, dmin, dqin, dmout, dqout;
  std::string message;  // why the last call failed

  // The code CODE of a failed call, its reason WHY kept for u3run_model_message.
  std::int64_t fail(std::int64_t code, std::string why) {
    message = std::move(why);
    return code;
  }

  // A parameter's value refused, and a parameter the model does not have
  // (NAMES: those it has), as u3run_model_param answers them.
  std::int64_t bad_param(std::string why) { return fail(U3RUN_PARAM_BAD, std::move(why)); }
  std::int64_t unknown_param(const char *names) {
    return fail(U3RUN_PARAM_UNKNOWN, std::string("it takes ") + names);
  }

  // u3run_model_message: the reason, blank-padded (cut to LEN).
  void tell(char text[], const int64_t *len) const {
    const std::size_t n = static_cast<std::size_t>(std::max<int64_t>(*len, 0));
    const std::size_t k = std::min(n, message.size());
    std::memcpy(text, message.data(), k);
    std::memset(text + k, ' ', n - k);
  }

  // Set-up's first step, the same in every model of one material outlet:
  // the block refused (IERR U3RUN_CASE_REFUSED, with the reason) when it does
  // not have the model's shape (misfit), else taken.  False when refused.
  bool set_up(const u3run_block *b, Inlets inlets, const int64_t iz[], const int64_t *descmin,
              const int64_t *descqin, const int64_t *descmout, const int64_t *descqout,
              int64_t *ierr) {
    std::string why = misfit(*b, inlets);
    if (!why.empty()) {
      *ierr = fail(U3RUN_CASE_REFUSED, std::move(why));
      return false;
    }
    take(b, iz, descmin, descqin, descmout, descqout);
    *ierr = 0;
    return true;
  }

  void take(const u3run_block *b, const int64_t iz[], const int64_t *descmin,
            const int64_t *descqin, const int64_t *descmout, const int64_t *descqout) {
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
inline bool one_in_one_out(const u3run_block *b) { return misfit(*b, Inlets::one).empty(); }

// What a pressure drop dp must be, in the models that take one.
inline constexpr char kDpRule[] = "dp must be one number >= 0 (Pa)";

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

inline double total_flow_residual(const u3run_block &b, const std::int64_t desc[],
                                  const double x[]) {
  double sum = 0;
  for (std::int64_t i = 1; i <= b.nzsub; ++i) sum += x[U3_MSTRM_KFI(desc, &i) - 1];
  return sum - x[U3_MSTRM_KFT(desc) - 1];
}

// Its entries as equation ROW, from entry NJAC on (0-based); NJAC is advanced.
inline void total_flow_pattern(const u3run_block &b, const std::int64_t desc[], std::int64_t row,
                               std::int64_t irow[], std::int64_t icol[], std::int64_t &njac) {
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
