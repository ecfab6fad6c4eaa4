// fuzz_descriptors: descriptor builds (U3SDESC, U3SDESC1, U3SDESC2) with a
// second build in between, then the first build's descriptors used by the
// counts, accessors, positions and names.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.hpp"
#include "u3host.hpp"
#include "u3util.h"

using namespace u3fuzz;

namespace {

struct Built {
  std::int64_t n[4] = {};  // NMIN, NQIN, NMOUT, NQOUT
  Words d[4];              // their descriptors, 16 words each
  std::int64_t ierr = 0;
};

// One build, as the bytes choose its entry, counts, class, subset and form.
Built build(Bytes &b) {
  Built r;
  for (auto &n : r.n) n = b.in(-1, 3);
  const std::int64_t nsubst = b.in(0, 2);
  Words subtype(static_cast<std::size_t>(std::max<std::int64_t>(nsubst, 1)), 1);
  if (b.byte() < 40) subtype[0] = b.in(0, 3);
  const std::int64_t form = b.byte() < 200 ? b.in(0, 3) : b.word();
  U3_SET_EOFORM(&form);
  Words ids[4];
  for (int g = 0; g < 4; ++g) {
    const std::int64_t n = std::max<std::int64_t>(r.n[g], 0);
    r.d[g].assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1) * kDesc), 0);
    for (std::int64_t k = 0; k < std::max<std::int64_t>(n, 1); ++k) {
      const Words id = id2(std::string(1, static_cast<char>('A' + g)) + std::to_string(k));
      ids[g].insert(ids[g].end(), id.begin(), id.end());
    }
  }
  const std::int64_t nz = b.in(-1, 5);
  Words sub(static_cast<std::size_t>(std::max<std::int64_t>(nz, 1)));
  for (auto &c : sub) c = b.in(-1, 5);
  if (b.flag()) std::sort(sub.begin(), sub.end());
  const Words blkid = id2("B1");
  switch (b.in(0, 2)) {
    case 0:
      U3SDESC(&r.n[0], &r.n[1], &r.n[2], &r.n[3], &nsubst, subtype.data(), ids[0].data(),
              ids[1].data(), ids[2].data(), ids[3].data(), r.d[0].data(), r.d[1].data(),
              r.d[2].data(), r.d[3].data());
      break;
    case 1:
      U3SDESC1(&r.n[0], &r.n[1], &r.n[2], &r.n[3], &nsubst, subtype.data(), &nz, sub.data(),
               ids[0].data(), ids[1].data(), ids[2].data(), ids[3].data(), r.d[0].data(),
               r.d[1].data(), r.d[2].data(), r.d[3].data(), &r.ierr);
      break;
    default:
      U3SDESC2(&r.n[0], &r.n[1], &r.n[2], &r.n[3], &nsubst, subtype.data(), &nz, sub.data(),
               ids[0].data(), ids[1].data(), ids[2].data(), ids[3].data(), blkid.data(),
               r.d[0].data(), r.d[1].data(), r.d[2].data(), r.d[3].data(), &r.ierr);
      break;
  }
  return r;
}

// The most variables a material descriptor of this build can say it has,
// from what it says (NZC, form), so that arrays are big enough for it.
std::int64_t ny_of(const Words &d, std::int64_t k) {
  std::int64_t ny = 0;
  U3_MSTRM_NY(d.data() + k * kDesc, &ny);
  return ny;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Bytes b(data, size);
  fresh_engine(b);
  if (b.flag()) U3_MSIDX_MB_DESTROY();
  if (b.byte() < 30) u3host::fail_allocation_at(b.in(1, 6));
  const Built first = build(b);
  build(b);
  u3host::fail_allocation_at(0);

  // The rest uses the first build's descriptors, whose NZC may differ from
  // the count their slot holds now.
  const Built &used = first;

  std::int64_t nyset = 0;
  U3SNY(&used.n[0], &used.n[1], &used.n[2], &used.n[3], used.d[0].data(), used.d[1].data(),
        used.d[2].data(), used.d[3].data(), &nyset);

  // Accessors over every material descriptor, names at their positions.
  std::int64_t top = 0, nzc = 0;
  for (int g : {0, 2})
    for (std::int64_t k = 0; k < used.n[g]; ++k) {
      const std::int64_t *d = used.d[g].data() + k * kDesc;
      top = std::max(top, d[0] - 1 + ny_of(used.d[g], k));
      U3_MSTRM_NZC(d, &nzc);
      (void)U3_MSTRM_KFT(d);
      (void)U3_MSTRM_KH(d);
      (void)U3_MSTRM_KP(d);
      for (std::int64_t i = 1; i <= nzc && i <= 8; ++i) (void)U3_MSTRM_KFI(d, &i);
    }
  for (int g : {1, 3})
    for (std::int64_t k = 0; k < used.n[g]; ++k) top = std::max(top, used.d[g][k * kDesc]);

  const std::int64_t nword = b.in(0, 6);
  Words names(static_cast<std::size_t>(std::max<std::int64_t>(top, 1) * std::max<std::int64_t>(nword, 1)), 0);
  const Words blkid = id2("B1");
  if (top > 0 && top < 4096)
    U3SVL(&used.n[0], &used.n[1], &used.n[2], &used.n[3], used.d[0].data(), used.d[1].data(),
          used.d[2].data(), used.d[3].data(), blkid.data(), &nword, names.data());

  // Positions of the set, with a leading dimension that holds NZC.
  if (used.n[0] > 0 && nzc >= 0 && nzc < 64) {
    // Sometimes a leading dimension below NZC, which is refused.
    const std::int64_t ldf = std::max<std::int64_t>(used.d[0][6], 1) + b.in(-3, 2);
    const std::size_t col = static_cast<std::size_t>(std::max<std::int64_t>(used.d[0][6], 1) + 2);
    const std::size_t nmin = static_cast<std::size_t>(std::max<std::int64_t>(used.n[0], 1));
    const std::size_t nmout = static_cast<std::size_t>(std::max<std::int64_t>(used.n[2], 1));
    Words kft(nmin), kfi(nmin * col), kh(nmin), kp(nmin), kq(4);
    Words kft2(nmout), kfi2(nmout * col), kh2(nmout), kp2(nmout), kq2(4);
    const bool same = used.n[2] <= 0 || used.d[2][6] == used.d[0][6];
    if (same)
      U3SVMP(&used.n[0], &used.n[1], &used.n[2], &used.n[3], used.d[0].data(), used.d[1].data(),
             used.d[2].data(), used.d[3].data(), &ldf, kft.data(), kfi.data(), kh.data(),
             kp.data(), kq.data(), kft2.data(), kfi2.data(), kh2.data(), kp2.data(), kq2.data());
  }
  check_clean("fuzz_descriptors");
  return 0;
}
