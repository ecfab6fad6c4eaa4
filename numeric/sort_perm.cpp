// sort_perm.cpp: the sort with its permutation, the permutation bead and its
// application to vectors.
#include "sort_perm.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "bead.hpp"
#include "count.hpp"

namespace u3::sortperm {

namespace {

// Arrays are 1-based: element i of A is A[i - 1].
struct Elem {
  fint key, perm;
};
inline Elem at(const fint *keys, const fint *perm, fint i) { return {keys[i - 1], perm[i - 1]}; }
// The pair (key, perm) as one unsigned number whose order is the sort order:
// compared at once, without a branch on equal keys.
__extension__ typedef unsigned __int128 ordinal;
inline ordinal ord(fint key, fint perm) {
  constexpr std::uint64_t sign = std::uint64_t{1} << 63;
  return (ordinal{static_cast<std::uint64_t>(key) ^ sign} << 64) |
         (static_cast<std::uint64_t>(perm) ^ sign);
}
inline ordinal ord(const Elem &e) { return ord(e.key, e.perm); }
inline bool before(const Elem &a, const Elem &b) { return ord(a) < ord(b); }
inline void exchange(fint *keys, fint *perm, fint i, fint j) {
  std::swap(keys[i - 1], keys[j - 1]);
  std::swap(perm[i - 1], perm[j - 1]);
}
inline fint middle(fint m, fint last) { return m + (last - m) / 2; }

inline fint left_of(fint entry, fint n) { return (entry < 0 ? -entry : entry) % (n + 1); }
inline fint link_of(fint entry, fint n) { return (entry < 0 ? -entry : entry) / (n + 1); }
inline fint last_of(const fint *stack, fint entry, fint n) {
  const fint link = link_of(entry, n);
  return link == kEndOfList ? n : left_of(stack[link - 1], n) - 1;
}

// Whether the list entries of an array of N elements fit into an INTEGER.
bool packs(fint n) {
  return count_add(count_mul(count_add(n, 1), kEndOfList), n) != kNoFit;
}

}  // namespace

void shell(fint *keys, fint n, fint ifirst, fint *perm) {
  if (n < 2 || ifirst < 1 || count_add(ifirst, n) == kNoFit) return;
  const fint last = ifirst + n - 1;
  for (fint gap = n / 2; gap >= 1; gap /= 2) {
    for (fint i = ifirst + gap; i <= last; ++i) {
      const Elem e = at(keys, perm, i);
      fint j = i;
      for (; j - gap >= ifirst && before(e, at(keys, perm, j - gap)); j -= gap) {
        keys[j - 1] = keys[j - gap - 1];
        perm[j - 1] = perm[j - gap - 1];
      }
      keys[j - 1] = e.key;
      perm[j - 1] = e.perm;
    }
  }
}

namespace {

// The partition around the element at the middle, M <= LAST.
fint split_at_middle(fint m, fint last, fint *keys, fint *perm) {
  const ordinal pivot = ord(at(keys, perm, middle(m, last)));
  fint i = m, j = last;
  for (;;) {
    while (i <= j && ord(keys[i - 1], perm[i - 1]) <= pivot) ++i;
    while (j > i && ord(keys[j - 1], perm[j - 1]) > pivot) --j;
    if (i >= j) break;
    exchange(keys, perm, i, j);
    ++i;
    --j;
  }
  return i;
}

}  // namespace

fint partition(fint m, fint last, fint *keys, fint *perm) {
  if (m < 1 || m > last) return count_add(last, 1);
  return split_at_middle(m, last, keys, perm);
}

Outcome record(fint m, fint last, fint isplit, fint k, fint &l, fint *keys, fint twoe,
               fint *stack, fint n, fint *perm) {
  if (n < 1 || !packs(n) || m < 1 || last > n || m > last || isplit < m || isplit > last + 1 ||
      k < 1 || k >= kEndOfList || l < 1 || l >= kEndOfList)
    return Outcome::refused;
  fint &entry = stack[k - 1];
  if (isplit > last) {
    // The pivot is the largest: bring one that comes before it to its place,
    // so that the next partition splits; all equal to it, the segment is done.
    const fint mid = middle(m, last);
    const Elem pivot = at(keys, perm, mid);
    for (fint i = m; i <= last; ++i) {
      if (before(at(keys, perm, i), pivot)) {
        exchange(keys, perm, i, mid);
        return Outcome::again;
      }
    }
    entry = -(entry < 0 ? -entry : entry);
    return Outcome::finished;
  }
  const fint link = link_of(entry, n);
  fint upper = (n + 1) * link + isplit;
  fint lower = (n + 1) * l + m;
  if (isplit - m <= twoe) lower = -lower;
  if (last - isplit + 1 <= twoe) upper = -upper;
  stack[l - 1] = upper;
  entry = lower;
  ++l;
  return Outcome::split;
}

namespace {

// The fast path of the sort.  Positions here are 0-based offsets into KEYS
// and PERM; a range is [lo, hi).  Every (key, perm) pair of one sort is
// distinct (PERM starts as the identity), so a pivot splits any range of
// three or more.

// The sort order on pairs, or on PERM alone in a range whose keys are all
// equal (then the keys need not move either).
struct Pairs {
  fint *k, *p;
  using Value = ordinal;
  Value get(fint i) const { return ord(k[i], p[i]); }
  void move(fint to, fint from) const {
    k[to] = k[from];
    p[to] = p[from];
  }
  struct Held {
    fint k, p;
  };
  Held hold(fint i) const { return {k[i], p[i]}; }
  Value value(const Held &h) const { return ord(h.k, h.p); }
  void put(fint i, const Held &h) const {
    k[i] = h.k;
    p[i] = h.p;
  }
  void swap(fint i, fint j) const {
    std::swap(k[i], k[j]);
    std::swap(p[i], p[j]);
  }
};
struct PermOnly {
  fint *p;
  using Value = fint;
  Value get(fint i) const { return p[i]; }
  void move(fint to, fint from) const { p[to] = p[from]; }
  using Held = fint;
  Held hold(fint i) const { return p[i]; }
  Value value(Held h) const { return h; }
  void put(fint i, Held h) const { p[i] = h; }
  void swap(fint i, fint j) const { std::swap(p[i], p[j]); }
};

// Orders the elements at A, B, C.
template <class S>
inline void order3(const S &s, fint a, fint b, fint c) {
  if (s.get(b) < s.get(a)) s.swap(a, b);
  if (s.get(c) < s.get(b)) {
    s.swap(b, c);
    if (s.get(b) < s.get(a)) s.swap(a, b);
  }
}

// Insertion sort of [lo, hi).
template <class S>
void insertion(const S &s, fint lo, fint hi) {
  for (fint i = lo + 1; i < hi; ++i) {
    const auto h = s.hold(i);
    const auto v = s.value(h);
    fint j = i;
    for (; j > lo && v < s.get(j - 1); --j) s.move(j, j - 1);
    s.put(j, h);
  }
}

// Heap sort of [lo, hi): the long segments of a coarse list, in place and in
// n log n whatever their order.
template <class S>
void sift(const S &s, fint lo, fint root, fint n) {
  const auto h = s.hold(lo + root);
  const auto v = s.value(h);
  for (;;) {
    fint child = 2 * root + 1;
    if (child >= n) break;
    if (child + 1 < n && s.get(lo + child) < s.get(lo + child + 1)) ++child;
    if (!(v < s.get(lo + child))) break;
    s.move(lo + root, lo + child);
    root = child;
  }
  s.put(lo + root, h);
}
template <class S>
void heapsort(const S &s, fint lo, fint hi) {
  const fint n = hi - lo;
  for (fint r = n / 2; r-- > 0;) sift(s, lo, r, n);
  for (fint end = n - 1; end > 0; --end) {
    s.swap(lo, lo + end);
    sift(s, lo, 0, end);
  }
}

template <class S>
void finish(const S &s, fint lo, fint hi) {
  if (hi - lo <= 32) insertion(s, lo, hi);
  else heapsort(s, lo, hi);
}

// Partitions [lo, hi), hi - lo >= 3, around a median: the first position of
// the upper part, in lo + 1 .. hi - 1.  Blocks at both ends of the range are
// classified without a branch into offset buffers and the misplaced
// elements of the two exchanged pairwise.
template <class S>
fint split(const S &s, fint lo, fint hi) {
  const fint len = hi - lo, mid = lo + len / 2;
  if (len > 128) {
    order3(s, lo, mid, hi - 1);
    order3(s, lo + 1, mid - 1, hi - 2);
    order3(s, lo + 2, mid + 1, hi - 3);
    order3(s, mid - 1, mid, mid + 1);
    s.swap(lo, mid);
  } else {
    order3(s, mid, lo, hi - 1);
  }
  // The pivot at LO, and at least one element above it in the range.
  const auto pivot = s.get(lo);
  constexpr fint kBlock = 64;
  unsigned char offl[kBlock], offr[kBlock];
  fint i = lo + 1, j = hi;  // [i, j) not yet placed
  fint nl = 0, nr = 0, sl = 0, sr = 0;
  // The offsets of the elements of the SIZE at I that belong right of the
  // pivot, and of those of the SIZE below J that belong left of it.
  const auto classify_left = [&](fint size) {
    sl = 0;
    for (fint t = 0; t < size; ++t) {
      offl[nl] = static_cast<unsigned char>(t);
      nl += !(s.get(i + t) < pivot);
    }
  };
  const auto classify_right = [&](fint size) {
    sr = 0;
    for (fint t = 0; t < size; ++t) {
      offr[nr] = static_cast<unsigned char>(t);
      nr += s.get(j - 1 - t) < pivot;
    }
  };
  // As many misplaced pairs exchanged as both blocks have.
  const auto exchange = [&] {
    const fint num = std::min(nl, nr);
    for (fint t = 0; t < num; ++t) s.swap(i + offl[sl + t], j - 1 - offr[sr + t]);
    nl -= num;
    nr -= num;
    sl += num;
    sr += num;
  };
  while (j - i > 2 * kBlock) {
    if (nl == 0) classify_left(kBlock);
    if (nr == 0) classify_right(kBlock);
    exchange();
    if (nl == 0) i += kBlock;
    if (nr == 0) j -= kBlock;
  }
  // What is left, at most two blocks of which one may be partly done: the
  // blocks sized to it, classified and exchanged as above; the misplaced
  // elements of the one block then left moved to its far end.
  const fint unknown = j - i - (nl != 0 || nr != 0 ? kBlock : 0);
  fint lsize = unknown / 2, rsize = unknown - unknown / 2;
  if (nr != 0) lsize = unknown, rsize = kBlock;
  else if (nl != 0) lsize = kBlock, rsize = unknown;
  if (unknown != 0 && nl == 0) classify_left(lsize);
  if (unknown != 0 && nr == 0) classify_right(rsize);
  exchange();
  if (nl == 0) i += lsize;
  if (nr == 0) j -= rsize;
  if (nl != 0) {
    while (nl-- > 0) s.swap(i + offl[sl + nl], --j);
    i = j;
  } else if (nr != 0) {
    while (nr-- > 0) s.swap(j - 1 - offr[sr + nr], i++);
  }
  const fint store = i;
  // The pivot to the end of the lower part.
  s.swap(lo, store - 1);
  return store < hi ? store : store - 1;
}

// Whether the keys are all equal, bounded on both sides by equal keys.
inline bool one_key(const fint *keys, fint lo, fint hi, fint n) {
  return lo > 0 && hi < n && keys[lo - 1] == keys[hi];
}

// Keys already in order, or in non-increasing order, sorted by one pass
// (reversed, then each run of equal keys reversed back to its order of
// input), PERM starting as the identity.  Whether they were.
bool presorted(fint *keys, fint n, fint *perm) {
  fint i = 1;
  while (i < n && keys[i - 1] <= keys[i]) ++i;
  if (i == n) return true;
  i = 1;
  while (i < n && keys[i - 1] >= keys[i]) ++i;
  if (i < n) return false;
  std::reverse(keys, keys + n);
  std::reverse(perm, perm + n);
  for (fint a = 0; a < n;) {
    fint b = a + 1;
    while (b < n && keys[b] == keys[a]) ++b;
    std::reverse(perm + a, perm + b);
    a = b;
  }
  return true;
}

}  // namespace

void sort(fint *keys, fint n, fint nstack, fint *perm, fint *stack) {
  for (fint k = 1; k <= n; ++k) perm[k - 1] = k;
  if (n < 2) return;
  const bool listed = nstack >= 2 && packs(n);
  const fint whole = (n + 1) * kEndOfList + 1;
  if (presorted(keys, n, perm)) {
    if (listed) stack[0] = -whole;
    return;
  }
  const Pairs pairs{keys, perm};
  if (!listed) {
    finish(pairs, 0, n);
    return;
  }
  const fint room = std::min(nstack, kEndOfList - 1);
  // The list is walked along its links, left to right, so that a segment is
  // partitioned and finished while its words are still in the cache.  A
  // finished segment is sorted at once and joined to entry 1, which then
  // holds the sorted part on the left; its entry is free for the next
  // split (free entries are chained through their own words, 0 the end).
  // The list thus holds only the segments still to come.
  //
  // A budget of partitioned elements well above what any common input needs:
  // past it the segments left are finished as they are (by heap sort), so that
  // no input takes more than n log n.
  fint bits = 1;
  while (bits < 62 && (fint{1} << bits) < n) ++bits;
  const fint budget = 4 * bits * n;
  for (fint e = 12;; e *= 2) {
    const fint twoe = 2 * e;
    stack[0] = n <= twoe ? -whole : whole;
    fint l = 2, free = 0, work = 0;
    bool overflow = false;
    for (fint k = 1; k != kEndOfList;) {
      const fint m = left_of(stack[k - 1], n);
      fint last = last_of(stack, stack[k - 1], n);
      if (stack[k - 1] >= 0 && work > budget) stack[k - 1] = -stack[k - 1];
      while (stack[k - 1] >= 0) {
        fint entry = free;
        if (entry != 0) {
          free = stack[entry - 1];
        } else if (l - 1 >= room) {
          // Coarser segments: the keys keep the order reached, the list
          // starts again from the whole array.
          overflow = true;
          break;
        } else {
          entry = l++;
        }
        const fint isplit = one_key(keys, m - 1, last, n) ? split(PermOnly{perm}, m - 1, last) + 1
                                                          : split(pairs, m - 1, last) + 1;
        fint upper = (n + 1) * link_of(stack[k - 1], n) + isplit, lower = (n + 1) * entry + m;
        if (isplit - m <= twoe) lower = -lower;
        if (last - isplit + 1 <= twoe) upper = -upper;
        stack[entry - 1] = upper;
        stack[k - 1] = lower;
        work += last - m + 1;
        last = isplit - 1;
        if (stack[k - 1] >= 0 && work > budget) stack[k - 1] = -stack[k - 1];
      }
      if (overflow) break;
      if (one_key(keys, m - 1, last, n)) finish(PermOnly{perm}, m - 1, last);
      else finish(pairs, m - 1, last);
      const fint next = link_of(stack[k - 1], n);
      if (k != 1) {
        stack[0] = -((n + 1) * next + 1);
        stack[k - 1] = free;
        free = k;
      }
      k = next;
    }
    if (!overflow) return;
  }
}

fint compute(fint *keys, fint n) {
  if (n < 1) return 0;
  const fint words = count_add(n, 1);
  const fint work = count_mul(n, 2);
  if (words == kNoFit || work == kNoFit ||
      static_cast<std::uint64_t>(work) > SIZE_MAX / sizeof(fint))
    return 0;
  // The permutation and the list in the library's memory: the keys are
  // sorted before the plex is asked for anything, so that they may lie in it.
  std::unique_ptr<fint[]> space(new (std::nothrow) fint[static_cast<std::size_t>(work)]);
  if (!space) return 0;
  fint *perm = space.get(), *stack = space.get() + n;
  sort(keys, n, n, perm, stack);
  const fint nbperm = bead::make_kept(words);
  if (nbperm == 0) return 0;
  const fint loc = bead::locate(nbperm);
  PlexView v;
  v.IB(loc) = n;
  std::copy(perm, perm + n, &v.IB(loc + 1));
  return nbperm;
}

namespace {

// Plex index of word 1 of bead NBPERM when it is a sort permutation bead,
// with its N; 0 otherwise.
fint located(fint nbperm, fint &n) {
  n = 0;
  const fint loc = bead::locate(nbperm);
  if (loc == 0) return 0;
  const fint len = bead::length(nbperm);
  const fint w1 = IB(loc);
  if (w1 < 1 || w1 != len - 1) return 0;
  n = w1;
  return loc;
}

template <class T>
void apply_to(T *vec, fint nbperm) {
  fint n = 0;
  const fint loc = located(nbperm, n);
  if (loc == 0) return;
  // Nothing below calls the engine: the bead's words stay where they are.
  fint *p = &IB(loc + 1);
  for (fint k = 0; k < n; ++k)
    if (p[k] < 1 || p[k] > n) return;
  const auto a = reinterpret_cast<std::uintptr_t>(vec), b = reinterpret_cast<std::uintptr_t>(p);
  const auto bytes = static_cast<std::uintptr_t>(n) * sizeof(fint);
  if (a < b + bytes && b < a + bytes) {
    // The vector lies on the permutation itself: gather from copies.
    std::vector<fint> perm(p, p + n);
    std::vector<T> old(vec, vec + n);
    for (fint k = 0; k < n; ++k) vec[k] = old[static_cast<std::size_t>(perm[k] - 1)];
    return;
  }
  // Each value seen once: marked by the sign of its own entry.
  bool valid = true;
  for (fint k = 0; k < n && valid; ++k) {
    const fint v = p[k] < 0 ? -p[k] : p[k];
    if (p[v - 1] < 0) valid = false;
    else p[v - 1] = -p[v - 1];
  }
  if (!valid) {
    for (fint k = 0; k < n; ++k) p[k] = p[k] < 0 ? -p[k] : p[k];
    return;
  }
  // In place along each cycle; an entry's sign comes back as it is visited.
  for (fint i = 1; i <= n; ++i) {
    if (p[i - 1] > 0) continue;
    const T held = vec[i - 1];
    for (fint k = i;;) {
      const fint next = -p[k - 1];
      p[k - 1] = next;
      if (next == i) {
        vec[k - 1] = held;
        break;
      }
      vec[k - 1] = vec[next - 1];
      k = next;
    }
  }
}

}  // namespace

void destroy(fint nbperm) {
  fint n = 0;
  if (located(nbperm, n) != 0) bead::release(nbperm);
}

void apply(fint *vec, fint nbperm) { apply_to(vec, nbperm); }
void apply(double *vec, fint nbperm) { apply_to(vec, nbperm); }

}  // namespace u3::sortperm
