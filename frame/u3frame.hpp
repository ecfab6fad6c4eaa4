// u3frame.hpp: the calling frame at the library's boundary, in plain C++.
//
// Every export receives its arguments by reference; INTEGER is int64_t, REAL
// double, LOGICAL a 64-bit word written -1/0 and tested on bit 0; CHARACTER
// is a blank-padded text whose length comes by value after the visible
// arguments; arrays are 1-based and column-major.  This header turns those
// into views that the routines' C++ bodies work with, and reaches the plex
// only through indices turned into addresses at the moment of use.
#ifndef U3FRAME_HPP
#define U3FRAME_HPP

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "u3host.h"

namespace u3 {

using fint = std::int64_t;
using freal = double;
using flogical = std::int64_t;
using flen = std::int64_t;

constexpr flogical kTrue = -1;
constexpr flogical kFalse = 0;

inline bool is_true(flogical v) { return (v & 1) != 0; }
inline flogical to_logical(bool b) { return b ? kTrue : kFalse; }

// A hidden length, a negative one counting as 0.
inline std::size_t clen(flen n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// A count of elements, one of 0 or below counting as none.
inline std::size_t fcount(fint n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// ---- CHARACTER arguments ----------------------------------------------------
//
// Every CHARACTER argument becomes a view here, and every CHARACTER result is
// written here.  A missing text (a null address) with a positive length is
// read as a blank text of that length, and is never written: a caller that
// passes no text for an argument that is not needed, as a Fortran caller may,
// gets what a blank one gives.

// The blanks that a missing text reads as.  A view of them holds at most
// kBlankRun characters: no routine reads further into a text than a name or
// a message line holds, and a text's trailing blanks change nothing.
inline constexpr std::size_t kBlankRun = 4096;
namespace frame_detail {
struct BlankRun {
  char c[kBlankRun];
  constexpr BlankRun() : c{} {
    for (char &x : c) x = ' ';
  }
};
inline constexpr BlankRun kBlanks{};
}  // namespace frame_detail

// N blanks (at most kBlankRun of them).
inline std::string_view blanks(std::size_t n) {
  return std::string_view(frame_detail::kBlanks.c, std::min(n, kBlankRun));
}

// Read-only view of a blank-padded CHARACTER argument; blanks when missing.
inline std::string_view fstr(const char *p, flen n) {
  return p ? std::string_view(p, clen(n)) : blanks(clen(n));
}

// A CHARACTER argument to be written, N characters long: none when missing.
inline std::span<char> fout(char *p, flen n) {
  return p ? std::span<char>(p, clen(n)) : std::span<char>();
}

// The text without its trailing blanks.
inline std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// Writes TEXT into a CHARACTER argument: cut at its length, blank-padded.
// Nothing is written into a missing text.
inline void fassign(char *p, flen n, std::string_view text) {
  std::size_t len = p ? clen(n) : 0;
  std::size_t k = std::min(len, text.size());
  if (k) std::memcpy(p, text.data(), k);
  if (len > k) std::memset(p + k, ' ', len - k);
}

// Element I (1-based, I >= 1) of a CHARACTER array whose element length is
// N; blanks when the array is missing.  The offset is reckoned unsigned: a
// caller's array of such elements lies within the address space.
inline std::string_view fstr_elem(const char *p, flen n, fint i) {
  if (!p) return blanks(clen(n));
  return std::string_view(p + static_cast<std::size_t>(i - 1) * clen(n), clen(n));
}

// TEXT cut or blank-padded to exactly N characters.
inline std::string fixed(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(n, text.size())));
  s.resize(n, ' ');
  return s;
}

// ---- packed 4-character words -------------------------------------------------

constexpr fint kBlankWord = 0x2020202020202020LL;

// A word holding the four characters of TEXT (blank beyond its end) in its
// first four bytes, followed by four blanks.
inline fint pack4(std::string_view text) {
  char b[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  // An empty view may carry no address: copy nothing from it.
  if (!text.empty()) std::memcpy(b, text.data(), std::min<std::size_t>(4, text.size()));
  fint w;
  std::memcpy(&w, b, 8);
  return w;
}

// The four characters in the first four bytes of a word.
inline std::array<char, 4> unpack4(fint w) {
  std::array<char, 4> c;
  std::memcpy(c.data(), &w, 4);
  return c;
}

inline std::string_view chars4(const std::array<char, 4> &c) {
  return std::string_view(c.data(), 4);
}

// An 8-character name from its two packed words ("U3_M" "STRM" -> "U3_MSTRM").
inline std::string name8(const fint *w) {
  std::string s(8, ' ');
  auto a = unpack4(w[0]), b = unpack4(w[1]);
  std::memcpy(s.data(), a.data(), 4);
  std::memcpy(s.data() + 4, b.data(), 4);
  return s;
}

// ---- 1-based arrays ------------------------------------------------------------

// A 1-based view of a caller's array: a(i) is element i.
template <class T>
struct farray {
  T *p;
  T &operator()(fint i) const { return p[i - 1]; }
};

// A 1-based column-major view with leading dimension LD: a(i, j).
template <class T>
struct farray2 {
  T *p;
  fint ld;
  T &operator()(fint i, fint j) const { return p[(j - 1) * ld + (i - 1)]; }
  T *col(fint j) const { return p + (j - 1) * ld; }
};

// ---- common-block words -----------------------------------------------------

// Word N (1-based) of an INTEGER common block.
inline fint &cword(fint *block, int n) { return block[n - 1]; }
// Word N of an INTEGER common block read as a REAL.
inline double rword(const fint *block, int n) { return std::bit_cast<double>(block[n - 1]); }

// ---- the plex -------------------------------------------------------------------

// IB(k), turned into an address now: never keep the reference across an
// allocation.
inline fint &IB(fint k) { return ib0()[k]; }
// B(k): the same word seen as a REAL.
inline double &B(fint k) { return reinterpret_cast<double *>(ib0())[k]; }

// The plex seen from one base, taken when the view is made: v.IB(k) and
// v.B(k) are IB(k) and B(k) without asking the engine for the base again.
// The rule: a view is valid until the next engine call of any kind (an
// allocation, a message, a lookup: any of them may move the store).  Make
// one for a stretch of code that calls no engine service, as a local that
// is never stored or passed on; after each engine call, also one inside a
// loop, take the base again (renew()), and find again every plex index
// found before the call (a bead located, a map's entries).
class PlexView {
 public:
  PlexView() : base_(ib0()) {}
  PlexView(const PlexView &) = delete;
  PlexView &operator=(const PlexView &) = delete;

  // The base taken again, after an engine call.
  void renew() { base_ = ib0(); }

  fint &IB(fint k) const { return base_[k]; }
  double &B(fint k) const { return reinterpret_cast<double *>(base_)[k]; }

 private:
  fint *base_;
};

}  // namespace u3

#endif  // U3FRAME_HPP
