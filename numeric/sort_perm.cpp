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

// Insertion sort of M..LAST, for the short segments of the finishing pass.
void insertion(fint *keys, fint m, fint last, fint *perm) {
  for (fint i = m + 1; i <= last; ++i) {
    const fint k = keys[i - 1], p = perm[i - 1];
    const ordinal e = ord(k, p);
    fint j = i;
    for (; j > m && e < ord(keys[j - 2], perm[j - 2]); --j) {
      keys[j - 1] = keys[j - 2];
      perm[j - 1] = perm[j - 2];
    }
    keys[j - 1] = k;
    perm[j - 1] = p;
  }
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

void sort(fint *keys, fint n, fint nstack, fint *perm, fint *stack) {
  for (fint k = 1; k <= n; ++k) perm[k - 1] = k;
  if (n < 2) return;
  if (nstack < 2 || !packs(n)) {
    shell(keys, n, 1, perm);
    return;
  }
  const fint room = std::min(nstack, kEndOfList - 1);
  fint e = 12;
  for (bool overflow = true; overflow;) {
    overflow = false;
    stack[0] = (n + 1) * kEndOfList + 1;
    fint l = 2;
    for (fint k = 1; k < l && !overflow; ++k) {
      while (stack[k - 1] >= 0) {
        if (l - 1 >= room) {
          // Coarser segments: the keys keep the order reached, the list
          // starts again from the whole array.
          e *= 2;
          overflow = true;
          break;
        }
        const fint m = left_of(stack[k - 1], n), last = last_of(stack, stack[k - 1], n);
        if (last - m >= 32) {
          // The median of the first, middle and last elements as the pivot.
          const fint mid = middle(m, last);
          if (before(at(keys, perm, mid), at(keys, perm, m))) exchange(keys, perm, mid, m);
          if (before(at(keys, perm, last), at(keys, perm, mid))) {
            exchange(keys, perm, last, mid);
            if (before(at(keys, perm, mid), at(keys, perm, m))) exchange(keys, perm, mid, m);
          }
        }
        const fint isplit = split_at_middle(m, last, keys, perm);
        record(m, last, isplit, k, l, keys, 2 * e, stack, n, perm);
      }
    }
  }
  // Every segment comes after those to its left: each sorted alone gives
  // the whole order.
  for (fint k = 1; k != kEndOfList; k = link_of(stack[k - 1], n)) {
    const fint m = left_of(stack[k - 1], n), last = last_of(stack, stack[k - 1], n);
    if (last - m < 2 * e) insertion(keys, m, last, perm);
    else shell(keys, last - m + 1, m, perm);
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
