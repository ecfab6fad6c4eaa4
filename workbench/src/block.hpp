// block.hpp: what set-up makes of a block and the model fills in: the engine's block record
// with its components and stream descriptors, the model's sizes, the block's variables and
// equations (values, bounds, attributes, names), and a pattern of its Jacobian.
#ifndef U3RUN_BLOCK_HPP
#define U3RUN_BLOCK_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "u3run_model.h"

namespace u3run {

constexpr std::int64_t kNword = 12;  // words per name: 48 characters

// Name K (from 0) of NAMES, kNword packed words a name, without its trailing blanks.
std::string name_at(const std::vector<std::int64_t> &names, std::int64_t k);

// The block as the library and the model see it.
struct Block {
  u3run_block blk{};
  std::vector<std::int64_t> izsub;                     // the block's components
  std::vector<std::int64_t> dmin, dqin, dmout, dqout;  // the stream descriptors
  // The model's sizes from set-up; NY is NYS + NYOWN.
  std::int64_t nyown = 0, neq = 0, nzmax = 0, ny = 0;
  // The model's sizes, for a message.
  std::string sizes() const {
    return "NYOWN " + std::to_string(nyown) + ", NEQ " + std::to_string(neq) + ", NZMAX " +
           std::to_string(nzmax);
  }
};

// The block's variables (NY of each, the stream ones first) and equations (NEQ).
struct Variables {
  std::vector<double> x, lb, ub, sbnd, scl;
  std::vector<double> start;  // x at the start of the solve
  std::vector<std::int64_t> vattr, eattr;
  std::vector<std::int64_t> vnames, enames;  // kNword packed words a name
  // The names as texts.
  Names names(std::int64_t neq, std::int64_t ny) const;
};

// A pattern of the Jacobian (rows and columns from 1); ID is new whenever its entries are (the
// numeric layer's column groups are made again for new entries).
struct Pattern {
  std::vector<std::int64_t> irow, icol;
  std::uint64_t id = 0;
};

}  // namespace u3run

#endif
