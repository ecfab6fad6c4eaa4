// engine_setup.cpp: the stand-in engine made ready for a benchmark's streams.
#include "engine_setup.hpp"

#include <string>

#include "u3host.hpp"
#include "u3util.h"

namespace u3bench {

namespace {

// An ID: the letter and the number.
std::string numbered(char letter, std::int64_t n) {
  std::string id(1, letter);
  id += std::to_string(n);
  return id;
}

}  // namespace

void fresh_engine(std::int64_t ncomp) {
  u3host::set_stress(false);
  u3host::reset();
  const std::int64_t form = 0;
  U3_SET_EOFORM(&form);
  std::vector<std::string> ids;
  for (std::int64_t c = 1; c <= ncomp; ++c) ids.push_back(numbered('C', c));
  u3host::set_components(ids);
  U3_MSIDX_MB_CREATE(u3host::packed_text("MISSING", 2).data());
}

std::vector<std::int64_t> numbered_ids(char letter, std::int64_t n) {
  std::vector<std::int64_t> words;
  for (std::int64_t k = 1; k <= n; ++k)
    for (auto w : u3host::packed_text(numbered(letter, k), 2)) words.push_back(w);
  return words;
}

}  // namespace u3bench
