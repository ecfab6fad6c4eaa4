// model_block.hpp: what a C++ model keeps of its block from
// u3run_model_setup: the block record, the block's components and copies of
// the four groups of descriptors (the workbench's arrays are valid only
// during the call that passes them).
#ifndef U3RUN_MODEL_BLOCK_HPP
#define U3RUN_MODEL_BLOCK_HPP

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "u3run_model.h"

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

}  // namespace u3model

#endif
