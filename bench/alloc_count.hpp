// alloc_count.hpp: heap allocations counted in the benchmark binary.
//
// The binary replaces the global operator new (alloc_count.cpp), so that
// every allocation made through it, the libraries' own included, adds one
// to the count.  A benchmark reads the count before and after the calls it
// measures and reports the difference per call.
#ifndef U3_BENCH_ALLOC_COUNT_HPP
#define U3_BENCH_ALLOC_COUNT_HPP

#include <cstdint>

namespace u3bench {

// Allocations through the global operator new since the program started.
std::uint64_t allocations();

// The allocations made while it lives.
class AllocationCount {
 public:
  AllocationCount() : start_(allocations()) {}
  std::uint64_t count() const { return allocations() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace u3bench

#endif  // U3_BENCH_ALLOC_COUNT_HPP
