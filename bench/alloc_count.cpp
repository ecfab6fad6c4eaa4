// alloc_count.cpp: the global operator new of the benchmark binary, counting
// every allocation (alloc_count.hpp).  The benchmarks run on one thread; the
// count is atomic only so that the library's own threads, if any, keep it
// whole.
#include "alloc_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> count{0};

void *allocate(std::size_t n) {
  count.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}

void *allocate(std::size_t n, const std::nothrow_t &) noexcept {
  count.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n == 0 ? 1 : n);
}

}  // namespace

std::uint64_t u3bench::allocations() { return count.load(std::memory_order_relaxed); }

void *operator new(std::size_t n) { return allocate(n); }
void *operator new[](std::size_t n) { return allocate(n); }
void *operator new(std::size_t n, const std::nothrow_t &t) noexcept { return allocate(n, t); }
void *operator new[](std::size_t n, const std::nothrow_t &t) noexcept { return allocate(n, t); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
