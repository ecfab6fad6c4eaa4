// U3_KPR: the EO framework's column grouping: the columns of a sparsity
// pattern split into groups of which no two columns share a row.
//
// A greedy pass over the rows in largest-first order comes first.  When it
// does not reach the widest row, which no grouping can go below, the
// columns' intersection graph (two columns are joined when they share a
// row) is coloured by DSATUR, and then, while there are more colours than
// that bound, a tabu search (TabuCol) with a bounded number of moves tries
// to remove one colour at a time.  A pattern whose graph is too large to
// hold keeps the greedy pass.  Everything is deterministic: the same
// pattern gives the same groups.
#include <algorithm>
#include <cstdint>
#include <queue>
#include <tuple>
#include <vector>

#include "u3host.h"

namespace {

using Index = std::int32_t;

// The pattern's non-fixed entries, each row's distinct columns and each
// column's rows (both 0-based), in compressed form.
struct Pattern {
  Index rows = 0, cols = 0;
  std::vector<std::int64_t> row_start, col_start;  // rows + 1, cols + 1
  std::vector<Index> row_cols, col_rows;
  std::int64_t widest = 0;  // the lower bound: distinct columns of the widest row
};

Pattern gather(std::int64_t nae, std::int64_t ny, std::int64_t nz, const std::int64_t *irow,
               const std::int64_t *icol, const std::int64_t *ifixed) {
  Pattern p;
  p.rows = static_cast<Index>(nae);
  p.cols = static_cast<Index>(ny);
  auto usable = [&](std::int64_t k) {
    return ifixed[k] != 1 && irow[k] >= 1 && irow[k] <= nae && icol[k] >= 1 && icol[k] <= ny;
  };
  p.row_start.assign(static_cast<std::size_t>(nae) + 1, 0);
  for (std::int64_t k = 0; k < nz; ++k)
    if (usable(k)) ++p.row_start[static_cast<std::size_t>(irow[k])];
  for (std::size_t r = 1; r < p.row_start.size(); ++r) p.row_start[r] += p.row_start[r - 1];
  std::vector<Index> raw(static_cast<std::size_t>(p.row_start.back()));
  {
    std::vector<std::int64_t> next(p.row_start.begin(), p.row_start.end() - 1);
    for (std::int64_t k = 0; k < nz; ++k)
      if (usable(k)) raw[static_cast<std::size_t>(next[static_cast<std::size_t>(irow[k] - 1)]++)] =
          static_cast<Index>(icol[k] - 1);
  }
  // Drop a column listed twice in one row.
  std::vector<Index> seen(static_cast<std::size_t>(ny), -1);
  std::vector<std::int64_t> start(static_cast<std::size_t>(nae) + 1, 0);
  p.row_cols.reserve(raw.size());
  for (Index r = 0; r < p.rows; ++r) {
    for (std::int64_t k = p.row_start[static_cast<std::size_t>(r)]; k < p.row_start[static_cast<std::size_t>(r) + 1]; ++k) {
      Index c = raw[static_cast<std::size_t>(k)];
      if (seen[static_cast<std::size_t>(c)] == r) continue;
      seen[static_cast<std::size_t>(c)] = r;
      p.row_cols.push_back(c);
    }
    start[static_cast<std::size_t>(r) + 1] = static_cast<std::int64_t>(p.row_cols.size());
    p.widest = std::max(p.widest, start[static_cast<std::size_t>(r) + 1] - start[static_cast<std::size_t>(r)]);
  }
  p.row_start = std::move(start);
  p.col_start.assign(static_cast<std::size_t>(ny) + 1, 0);
  for (Index c : p.row_cols) ++p.col_start[static_cast<std::size_t>(c) + 1];
  for (std::size_t c = 1; c < p.col_start.size(); ++c) p.col_start[c] += p.col_start[c - 1];
  p.col_rows.resize(p.row_cols.size());
  std::vector<std::int64_t> next(p.col_start.begin(), p.col_start.end() - 1);
  for (Index r = 0; r < p.rows; ++r)
    for (std::int64_t k = p.row_start[static_cast<std::size_t>(r)]; k < p.row_start[static_cast<std::size_t>(r) + 1]; ++k)
      p.col_rows[static_cast<std::size_t>(next[static_cast<std::size_t>(p.row_cols[static_cast<std::size_t>(k)])]++)] = r;
  return p;
}

// The intersection graph, adjacency in compressed form.
struct Graph {
  std::vector<std::int64_t> start;
  std::vector<Index> adj;
  Index degree(Index v) const {
    return static_cast<Index>(start[static_cast<std::size_t>(v) + 1] - start[static_cast<std::size_t>(v)]);
  }
};

Graph intersection_graph(const Pattern &p) {
  Graph g;
  g.start.assign(static_cast<std::size_t>(p.cols) + 1, 0);
  std::vector<Index> mark(static_cast<std::size_t>(p.cols), -1);
  for (Index v = 0; v < p.cols; ++v) {
    mark[static_cast<std::size_t>(v)] = v;
    for (std::int64_t a = p.col_start[static_cast<std::size_t>(v)]; a < p.col_start[static_cast<std::size_t>(v) + 1]; ++a) {
      Index r = p.col_rows[static_cast<std::size_t>(a)];
      for (std::int64_t b = p.row_start[static_cast<std::size_t>(r)]; b < p.row_start[static_cast<std::size_t>(r) + 1]; ++b) {
        Index u = p.row_cols[static_cast<std::size_t>(b)];
        if (mark[static_cast<std::size_t>(u)] == v) continue;
        mark[static_cast<std::size_t>(u)] = v;
        g.adj.push_back(u);
      }
    }
    g.start[static_cast<std::size_t>(v) + 1] = static_cast<std::int64_t>(g.adj.size());
  }
  return g;
}

// Words the graph would take at most: the sum over rows of the squared row
// width bounds the adjacency lists.
std::int64_t graph_bound(const Pattern &p) {
  std::int64_t words = 0;
  for (Index r = 0; r < p.rows; ++r) {
    std::int64_t w = p.row_start[static_cast<std::size_t>(r) + 1] - p.row_start[static_cast<std::size_t>(r)];
    words += w * w;
  }
  return words;
}

constexpr std::int64_t kGraphWords = std::int64_t{1} << 26;

// A colouring: colour of each column, -1 for a column with no entry.
struct Colouring {
  std::vector<Index> colour;
  Index count = 0;
};

// DSATUR: the uncoloured column with the most distinct colours among its
// neighbours next (ties: the larger degree, then the smaller column), given
// the smallest colour free among its neighbours.
Colouring dsatur(const Pattern &p, const Graph &g) {
  Colouring out;
  out.colour.assign(static_cast<std::size_t>(p.cols), -1);
  Index maxdeg = 0;
  for (Index v = 0; v < p.cols; ++v) maxdeg = std::max(maxdeg, g.degree(v));
  const std::size_t width = static_cast<std::size_t>(maxdeg) + 1;  // colours never exceed maxdeg + 1
  std::vector<unsigned char> near(static_cast<std::size_t>(p.cols) * width, 0);
  std::vector<Index> sat(static_cast<std::size_t>(p.cols), 0);
  using Key = std::tuple<Index, Index, Index>;  // saturation, degree, -column
  std::priority_queue<Key> heap;
  for (Index v = 0; v < p.cols; ++v)
    if (p.col_start[static_cast<std::size_t>(v) + 1] > p.col_start[static_cast<std::size_t>(v)]) heap.emplace(0, g.degree(v), -v);
  while (!heap.empty()) {
    auto [s, d, mv] = heap.top();
    heap.pop();
    Index v = -mv;
    if (out.colour[static_cast<std::size_t>(v)] >= 0 || s != sat[static_cast<std::size_t>(v)]) continue;
    const unsigned char *nv = &near[static_cast<std::size_t>(v) * width];
    Index c = 0;
    while (nv[c]) ++c;
    out.colour[static_cast<std::size_t>(v)] = c;
    out.count = std::max(out.count, c + 1);
    for (std::int64_t a = g.start[static_cast<std::size_t>(v)]; a < g.start[static_cast<std::size_t>(v) + 1]; ++a) {
      Index u = g.adj[static_cast<std::size_t>(a)];
      if (out.colour[static_cast<std::size_t>(u)] >= 0) continue;
      unsigned char &seen = near[static_cast<std::size_t>(u) * width + static_cast<std::size_t>(c)];
      if (seen) continue;
      seen = 1;
      heap.emplace(++sat[static_cast<std::size_t>(u)], g.degree(u), -u);
    }
  }
  return out;
}

// A small deterministic generator for the tabu search's tie-breaks.
struct Rng {
  std::uint64_t s = 0x9e3779b97f4a7c15ull;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s >> 32);
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }
};

// TabuCol: tries to turn COL (a valid colouring with K colours) into one with
// K - 1 colours within MOVES moves.  True, with COL rewritten, on success.
bool tabu_reduce(const Graph &g, Colouring &col, std::int64_t moves, std::int64_t stall, Rng &rng) {
  const Index k = col.count - 1;
  if (k < 1) return false;
  const std::size_t n = col.colour.size();
  std::vector<Index> c = col.colour;
  std::vector<Index> gamma(n * static_cast<std::size_t>(k), 0);
  auto G = [&](Index v, Index cc) -> Index & { return gamma[static_cast<std::size_t>(v) * static_cast<std::size_t>(k) + static_cast<std::size_t>(cc)]; };
  for (std::size_t v = 0; v < n; ++v) {
    if (c[v] < 0 || c[v] == k) continue;
    for (std::int64_t a = g.start[v]; a < g.start[v + 1]; ++a) ++G(g.adj[static_cast<std::size_t>(a)], c[v]);
  }
  // The last colour's columns go one by one to the colour fewest of their
  // neighbours have.
  for (std::size_t v = 0; v < n; ++v) {
    if (c[v] != k) continue;
    Index pick = 0;
    for (Index cc = 1; cc < k; ++cc)
      if (G(static_cast<Index>(v), cc) < G(static_cast<Index>(v), pick)) pick = cc;
    c[v] = pick;
    for (std::int64_t a = g.start[v]; a < g.start[v + 1]; ++a) ++G(g.adj[static_cast<std::size_t>(a)], pick);
  }
  // The columns in conflict, with their places in the list.
  std::vector<Index> conflicted, place(n, -1);
  auto update = [&](Index v) {
    bool bad = c[static_cast<std::size_t>(v)] >= 0 && G(v, c[static_cast<std::size_t>(v)]) > 0;
    Index &at = place[static_cast<std::size_t>(v)];
    if (bad && at < 0) {
      at = static_cast<Index>(conflicted.size());
      conflicted.push_back(v);
    } else if (!bad && at >= 0) {
      Index last = conflicted.back();
      conflicted[static_cast<std::size_t>(at)] = last;
      place[static_cast<std::size_t>(last)] = at;
      conflicted.pop_back();
      at = -1;
    }
  };
  std::int64_t conflicts = 0;
  for (std::size_t v = 0; v < n; ++v) {
    if (c[v] < 0) continue;
    conflicts += G(static_cast<Index>(v), c[v]);
    update(static_cast<Index>(v));
  }
  conflicts /= 2;
  std::int64_t best = conflicts;
  std::vector<std::int64_t> tabu(n * static_cast<std::size_t>(k), 0);
  std::int64_t improved = 0;
  for (std::int64_t it = 1; conflicts > 0 && it <= moves; ++it) {
    Index bv = -1, bc = -1, ties = 0;
    std::int64_t bd = 0;
    for (Index v : conflicted) {
      Index cv = c[static_cast<std::size_t>(v)];
      Index own = G(v, cv);
      for (Index cc = 0; cc < k; ++cc) {
        if (cc == cv) continue;
        std::int64_t d = G(v, cc) - own;
        bool allowed = tabu[static_cast<std::size_t>(v) * static_cast<std::size_t>(k) + static_cast<std::size_t>(cc)] < it ||
                       conflicts + d < best;
        if (!allowed) continue;
        if (bv < 0 || d < bd) {
          bv = v, bc = cc, bd = d, ties = 1;
        } else if (d == bd && rng.below(static_cast<std::uint32_t>(++ties)) == 0) {
          bv = v, bc = cc;
        }
      }
    }
    if (bv < 0) continue;  // every move tabu: let the tenures run out
    Index old = c[static_cast<std::size_t>(bv)];
    c[static_cast<std::size_t>(bv)] = bc;
    conflicts += bd;
    for (std::int64_t a = g.start[static_cast<std::size_t>(bv)]; a < g.start[static_cast<std::size_t>(bv) + 1]; ++a) {
      Index u = g.adj[static_cast<std::size_t>(a)];
      --G(u, old);
      ++G(u, bc);
      update(u);
    }
    update(bv);
    tabu[static_cast<std::size_t>(bv) * static_cast<std::size_t>(k) + static_cast<std::size_t>(old)] =
        it + 10 * static_cast<std::int64_t>(conflicted.size()) / 16 + rng.below(10);
    if (conflicts < best) best = conflicts, improved = it;
    if (it - improved > stall) break;
  }
  if (conflicts > 0) return false;
  col.colour = std::move(c);
  col.count = k;
  return true;
}

// Greedy over the rows, for a pattern whose graph is too large to hold:
// columns in order of decreasing entry count, each given the smallest colour
// that no column sharing a row with it has.
Colouring greedy_by_rows(const Pattern &p) {
  Colouring out;
  out.colour.assign(static_cast<std::size_t>(p.cols), -1);
  std::vector<Index> order;
  for (Index v = 0; v < p.cols; ++v)
    if (p.col_start[static_cast<std::size_t>(v) + 1] > p.col_start[static_cast<std::size_t>(v)]) order.push_back(v);
  auto entries = [&](Index v) { return p.col_start[static_cast<std::size_t>(v) + 1] - p.col_start[static_cast<std::size_t>(v)]; };
  std::stable_sort(order.begin(), order.end(), [&](Index a, Index b) { return entries(a) > entries(b); });
  std::vector<Index> forbidden;
  for (Index v : order) {
    for (std::int64_t a = p.col_start[static_cast<std::size_t>(v)]; a < p.col_start[static_cast<std::size_t>(v) + 1]; ++a) {
      Index r = p.col_rows[static_cast<std::size_t>(a)];
      for (std::int64_t b = p.row_start[static_cast<std::size_t>(r)]; b < p.row_start[static_cast<std::size_t>(r) + 1]; ++b) {
        Index u = p.row_cols[static_cast<std::size_t>(b)];
        Index cu = out.colour[static_cast<std::size_t>(u)];
        if (cu >= 0) {
          if (static_cast<std::size_t>(cu) >= forbidden.size()) forbidden.resize(static_cast<std::size_t>(cu) + 1, -1);
          forbidden[static_cast<std::size_t>(cu)] = v;
        }
      }
    }
    Index c = 0;
    while (static_cast<std::size_t>(c) < forbidden.size() && forbidden[static_cast<std::size_t>(c)] == v) ++c;
    out.colour[static_cast<std::size_t>(v)] = c;
    out.count = std::max(out.count, c + 1);
  }
  return out;
}

Colouring group_columns(const Pattern &p) {
  if (p.row_cols.empty()) return Colouring{std::vector<Index>(static_cast<std::size_t>(p.cols), -1), 0};
  // A greedy pass first: on structured patterns it already reaches the
  // lower bound, and nothing can do better.
  Colouring quick = greedy_by_rows(p);
  if (quick.count <= p.widest || graph_bound(p) > kGraphWords) return quick;
  Graph g = intersection_graph(p);
  Index maxdeg = 0;
  for (Index v = 0; v < p.cols; ++v) maxdeg = std::max(maxdeg, g.degree(v));
  if (static_cast<std::int64_t>(p.cols) * (maxdeg + 1) > kGraphWords) return quick;
  Colouring col = dsatur(p, g);
  if (quick.count < col.count) col = std::move(quick);
  // The tabu search: a bounded number of moves for each colour it tries to
  // remove, given up after 1500 moves without fewer conflicts, and only
  // while its tables stay small.
  Rng rng;
  const std::int64_t moves = 4000;
  for (int attempt = 0; attempt < 8 && col.count > p.widest &&
                        static_cast<std::int64_t>(p.cols) * col.count <= kGraphWords / 8;
       ++attempt)
    if (!tabu_reduce(g, col, moves, 1500, rng)) break;
  return col;
}

// The groups numbered in the order of their smallest columns; a colour that
// the search emptied is dropped.
void renumber(Colouring &col) {
  std::vector<Index> number(static_cast<std::size_t>(col.count), -1);
  Index used = 0;
  for (Index &c : col.colour) {
    if (c < 0) continue;
    Index &n = number[static_cast<std::size_t>(c)];
    if (n < 0) n = used++;
    c = n;
  }
  col.count = used;
}

}  // namespace

extern "C" {

// Columns are numbered 1..NY, rows 1..NAE; entries with IFIXED(k) = 1, and
// entries outside those ranges, take no part in the grouping.  MAXGRP gets
// the number of groups; IGROUP the groups one after another, in the order of
// their smallest columns, each as its size and its columns in ascending
// order (a column without a grouped entry is in no group); IP(i) the
// position of the first entry of row i, assuming the pattern sorted by row:
// one plus the number of entries (fixed ones included) whose row is below i.
// The four work arrays are not needed.  Word 17 of U3_SUP2 names the kind of
// grouping: the library asks for 2, groups of columns, the only kind this
// framework makes.  NAE or NY below 1 gives no groups and writes nothing
// else; a negative NZ counts as 0.
void U3_KPR(const std::int64_t *nae, const std::int64_t *ny, const std::int64_t *nz,
            const std::int64_t *irow, const std::int64_t *icol, const std::int64_t *ifixed,
            std::int64_t *igroup, std::int64_t *maxgrp, std::int64_t * /*work_ny*/,
            std::int64_t *ip, std::int64_t * /*work_ny1*/, std::int64_t * /*work_ny2*/,
            std::int64_t * /*work_nz*/) {
  const std::int64_t rows = *nae, cols = *ny, entries = std::max<std::int64_t>(*nz, 0);
  *maxgrp = 0;
  if (rows < 1 || cols < 1) return;
  std::vector<std::int64_t> below(static_cast<std::size_t>(rows) + 2, 0);
  for (std::int64_t k = 0; k < entries; ++k) {
    std::int64_t r = std::clamp<std::int64_t>(irow[k], 0, rows + 1);
    ++below[static_cast<std::size_t>(r)];
  }
  std::int64_t run = 1;
  for (std::int64_t i = 1; i <= rows + 1; ++i) {
    run += below[static_cast<std::size_t>(i) - 1];
    ip[i - 1] = run;
  }
  Colouring col = group_columns(gather(rows, cols, entries, irow, icol, ifixed));
  renumber(col);
  std::vector<std::int64_t> size(static_cast<std::size_t>(col.count) + 1, 0);
  for (Index c : col.colour)
    if (c >= 0) ++size[static_cast<std::size_t>(c) + 1];
  for (std::size_t g = 1; g < size.size(); ++g) size[g] += size[g - 1] + 1;  // start of group g's size word
  for (Index g = 0; g < col.count; ++g)
    igroup[size[static_cast<std::size_t>(g)]] = size[static_cast<std::size_t>(g) + 1] - size[static_cast<std::size_t>(g)] - 1;
  std::vector<std::int64_t> next(size.begin(), size.end() - 1);
  for (std::int64_t v = 0; v < cols; ++v) {
    Index c = col.colour[static_cast<std::size_t>(v)];
    if (c >= 0) igroup[++next[static_cast<std::size_t>(c)]] = v + 1;
  }
  *maxgrp = col.count;
}

}  // extern "C"
