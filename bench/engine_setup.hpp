// engine_setup.hpp: the stand-in engine made ready for a benchmark's streams.
#ifndef U3_BENCH_ENGINE_SETUP_HPP
#define U3_BENCH_ENGINE_SETUP_HPP

#include <cstdint>
#include <vector>

namespace u3bench {

// A fresh engine, relocation stress off, whatever a benchmark run before set: NCOMP components
// C1..CNCOMP, the component-flow form, and the library's component-subset bead made.
void fresh_engine(std::int64_t ncomp);

// The IDs LETTER 1 .. LETTER N, two packed words each, one after another.
std::vector<std::int64_t> numbered_ids(char letter, std::int64_t n);

}  // namespace u3bench

#endif  // U3_BENCH_ENGINE_SETUP_HPP
