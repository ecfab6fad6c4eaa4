// alloc_count.hpp: counts the program's heap allocations, so that a
// benchmark can report how many a call makes.
//
// It replaces the global operator new and delete: include it in exactly one
// source file of a program.
#ifndef U3_BENCH_ALLOC_COUNT_HPP
#define U3_BENCH_ALLOC_COUNT_HPP

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace alloc_count {

inline std::atomic<std::uint64_t> &counter() {
  static std::atomic<std::uint64_t> n{0};
  return n;
}

// Allocations through operator new since the program started.
inline std::uint64_t allocations() { return counter().load(std::memory_order_relaxed); }

inline void *allocate(std::size_t n) {
  counter().fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace alloc_count

void *operator new(std::size_t n) { return alloc_count::allocate(n); }
void *operator new[](std::size_t n) { return alloc_count::allocate(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  try {
    return alloc_count::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
  try {
    return alloc_count::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

#endif  // U3_BENCH_ALLOC_COUNT_HPP
