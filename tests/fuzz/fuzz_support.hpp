// fuzz_support.hpp: what the libFuzzer targets share: a reader that turns
// the fuzzer's bytes into arguments, a fresh engine with a small problem for
// every input, and the check after every input (guard words intact, nothing
// left in the plex), which aborts on a fault so that the fuzzer records it.
#ifndef U3_FUZZ_SUPPORT_HPP
#define U3_FUZZ_SUPPORT_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace u3fuzz {

using Words = std::vector<std::int64_t>;
using Reals = std::vector<double>;

constexpr std::int64_t kDesc = 16;

// The fuzzer's bytes, read front to back; past their end every read gives 0.
// tests/fuzz/seeds.py writes the hand-made seeds in these reads: a target
// that changes what it reads, or in what order, changes its seeds there too.
class Bytes {
 public:
  Bytes(const std::uint8_t *data, std::size_t size) : p_(data), n_(size) {}
  bool empty() const { return at_ >= n_; }
  std::uint8_t byte() { return at_ < n_ ? p_[at_++] : 0; }
  bool flag() { return byte() & 1; }
  // An integer in LO..HI.
  std::int64_t in(std::int64_t lo, std::int64_t hi) {
    std::uint64_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return lo + static_cast<std::int64_t>(v % static_cast<std::uint64_t>(hi - lo + 1));
  }
  // Any 64-bit word.
  std::int64_t word() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
    std::int64_t w;
    std::memcpy(&w, &v, 8);
    return w;
  }
  // A REAL: mostly ordinary values, sometimes any bit pattern (NaN, inf...).
  double real() {
    const std::uint8_t k = byte();
    if (k < 200) return static_cast<double>(in(-100000, 100000)) / 100.0;
    const std::int64_t w = word();
    double d;
    std::memcpy(&d, &w, 8);
    return d;
  }
  // Up to MAX characters of any byte value.
  std::string text(std::size_t max) {
    std::string s(static_cast<std::size_t>(in(0, static_cast<std::int64_t>(max))), ' ');
    for (char &c : s) c = static_cast<char>(byte());
    return s;
  }

 private:
  const std::uint8_t *p_;
  std::size_t n_, at_ = 0;
};

// A fresh engine for one input: water, methanol, ethanol and propane with
// data (MEOH and PROPANE also on the second list), groups G1..G3, material
// streams FEED and PROD, heat stream Q1, work stream W1, block B1; an MSIDX
// bead over MISSING; report unit captured; the gate as B says; relocation
// stress when B says so.
void fresh_engine(Bytes &b);

// Releases the MSIDX bead, turns failure injection off and aborts, with a
// line on standard error, when a guard word is damaged or a scratch area or
// a bead of a call is left behind.
void check_clean(const char *target);

// Stream numbers of the problem of fresh_engine().
struct Streams {
  std::int64_t feed, prod, q1, w1;
};
const Streams &streams();

// Two packed words of an 8-character ID.
Words id2(const std::string &id);

}  // namespace u3fuzz

#endif
