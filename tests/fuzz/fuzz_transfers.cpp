// fuzz_transfers: a block's streams into x and back (U3SPTX, U3SXTP) and
// single streams each way (U3_MSTRM_PLX2X, U3_MSTRM_X2PLX, U3_ISTRM_PLX2X,
// U3_ISTRM_X2PLX), with stream vectors, forms, flash codes, phases, classes
// and refused allocations as the bytes say.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

using namespace u3fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Bytes b(data, size);
  fresh_engine(b);

  // A build over an ascending subset (a bit mask of the four components).
  const std::int64_t mask = b.in(1, 15);
  Words sub;
  for (std::int64_t c = 1; c <= 4; ++c)
    if (mask & (1 << (c - 1))) sub.push_back(c);
  const std::int64_t n[4] = {b.in(0, 2), b.in(0, 2), b.in(0, 2), b.in(0, 2)};
  const std::int64_t form = b.in(0, 3), nz = static_cast<std::int64_t>(sub.size());
  U3_SET_EOFORM(&form);
  Words d[4], ids[4];
  for (int g = 0; g < 4; ++g) {
    d[g].assign(static_cast<std::size_t>(std::max<std::int64_t>(n[g], 1) * kDesc), 0);
    for (std::int64_t k = 0; k < std::max<std::int64_t>(n[g], 1); ++k) {
      const Words id = id2(g % 2 == 0 ? (k == 0 ? "FEED" : "PROD") : (k == 0 ? "Q1" : "W1"));
      ids[g].insert(ids[g].end(), id.begin(), id.end());
    }
  }
  const Words conven = {1};
  const std::int64_t one = 1;
  std::int64_t ierr = 0;
  const Words blkid = id2("B1");
  if (b.byte() < 40)
    U3SDESC2(&n[0], &n[1], &n[2], &n[3], &one, conven.data(), &nz, sub.data(), ids[0].data(),
             ids[1].data(), ids[2].data(), ids[3].data(), blkid.data(), d[0].data(), d[1].data(),
             d[2].data(), d[3].data(), &ierr);
  else
    U3SDESC1(&n[0], &n[1], &n[2], &n[3], &one, conven.data(), &nz, sub.data(), ids[0].data(),
             ids[1].data(), ids[2].data(), ids[3].data(), d[0].data(), d[1].data(), d[2].data(),
             d[3].data(), &ierr);
  if (ierr != 0) {
    check_clean("fuzz_transfers");
    return 0;
  }
  // Flash code, phase and form of each material stream, through the setters.
  for (int g : {0, 2})
    for (std::int64_t k = 0; k < n[g]; ++k) {
      std::int64_t *dk = d[g].data() + k * kDesc;
      const std::int64_t kode = b.in(-1, 5), kph = b.in(-1, 3);
      U3_MSTRM_SET_KODE(dk, &kode);
      U3_MSTRM_SET_KPH(dk, &kph);
      if (b.byte() < 20) {
        const std::int64_t f = b.in(0, 3);
        U3_MSTRM_SET_STRMFORM(dk, &f);
      }
    }

  // Stream vectors: the stored ones, some words replaced by the bytes; the
  // substream at SUBPOS within the vector.
  const std::int64_t subpos = b.in(1, 3), lsvec = u3host::lsvec() + subpos - 1;
  Reals sv[2];
  for (int g : {0, 1}) {
    const std::size_t ns = static_cast<std::size_t>(std::max<std::int64_t>(n[2 * g], 1));
    sv[g].assign(ns * static_cast<std::size_t>(lsvec), 0.0);
    for (std::size_t k = 0; k < ns; ++k) {
      const Reals s = u3host::stream_data(k == 0 ? streams().feed : streams().prod);
      std::copy(s.begin(), s.end(), sv[g].begin() + static_cast<std::ptrdiff_t>(k * lsvec + subpos - 1));
    }
    for (int r = b.in(0, 4); r > 0; --r) sv[g][static_cast<std::size_t>(b.in(0, static_cast<std::int64_t>(sv[g].size()) - 1))] = b.real();
  }
  Reals qv[2] = {Reals(2, b.real()), Reals(2, b.real())};

  // x holds every position a descriptor names (a form changed after the
  // build may make a stream longer than the build laid it out).
  std::int64_t top = 0, ny = 0;
  for (int g = 0; g < 4; ++g)
    for (std::int64_t k = 0; k < n[g]; ++k) {
      const std::int64_t *dk = d[g].data() + k * kDesc;
      ny = 1;
      if (g % 2 == 0) U3_MSTRM_NY(dk, &ny);
      top = std::max(top, dk[0] - 1 + ny);
    }
  const std::size_t nx = static_cast<std::size_t>(top) + 1;
  Reals x(nx, 0.0), lb(nx), ub(nx), sbnd(nx), scl(nx);
  Words vattr(nx, 0);
  const double fscl = b.real(), hscl = b.real(), pscl = b.real(), unused = 0.0;
  const std::int64_t nofix = b.in(0, 1);
  if (b.byte() < 30) u3host::fail_allocation_at(b.in(1, 6));
  U3SPTX(&n[0], &n[1], &n[2], &n[3], d[0].data(), d[1].data(), d[2].data(), d[3].data(),
         sv[0].data(), qv[0].data(), sv[1].data(), qv[1].data(), &one, &subpos, conven.data(),
         &lsvec, &fscl, &hscl, &pscl, &unused, &nofix, x.data(), lb.data(), ub.data(),
         sbnd.data(), vattr.data(), scl.data());
  for (int r = b.in(0, 4); r > 0; --r) x[static_cast<std::size_t>(b.in(0, static_cast<std::int64_t>(nx) - 1))] = b.real();
  const std::int64_t flopt = b.in(0, 2);
  U3SXTP(&n[0], &n[1], &n[2], &n[3], d[0].data(), d[1].data(), d[2].data(), d[3].data(), &one,
         &subpos, conven.data(), &lsvec, &flopt, x.data(), sv[0].data(), qv[0].data(),
         sv[1].data(), qv[1].data());

  // One stream each way with a class the bytes choose.
  if (n[0] > 0) {
    const std::int64_t nsubst = b.in(0, 2);
    Words subtype(2, 1);
    subtype[0] = b.in(0, 3);
    U3_MSTRM_PLX2X(d[0].data(), sv[0].data(), &nsubst, &subpos, subtype.data(), x.data());
    U3_MSTRM_X2PLX(d[0].data(), sv[0].data(), &nsubst, &subpos, subtype.data(), x.data(), &flopt);
  }
  if (n[1] > 0) {
    double v = b.real();
    U3_ISTRM_PLX2X(d[1].data(), &v, x.data());
    U3_ISTRM_X2PLX(d[1].data(), &v, x.data());
  }
  check_clean("fuzz_transfers");
  return 0;
}
