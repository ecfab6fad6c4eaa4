// fuzz_names: generated names of model variables and equations, stream
// variables and stream-set equations, default names and name copies, with
// texts, kinds and word counts as the bytes say.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.hpp"
#include "u3util.h"

using namespace u3fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Bytes b(data, size);
  fresh_engine(b);
  const std::int64_t nword = b.in(-2, 12);
  const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(nword, 1));
  Words blkid = {b.word(), b.word()};
  if (b.flag()) blkid = id2(b.text(8));
  const Words sid = b.flag() ? id2(b.text(8)) : Words{b.word(), b.word()};

  Words one(room, 0);
  const std::string lname = b.text(300);
  U3VNAM(blkid.data(), lname.data(), &nword, one.data(), static_cast<u3_len>(lname.size()));
  U3ENAM(blkid.data(), lname.data(), &nword, one.data(), static_cast<u3_len>(lname.size()));
  (void)U3_UNNAMED(&nword, one.data());

  // Stream variable and equation names; component kinds within the problem.
  const std::int64_t kind = b.in(-8, 4), ekind = b.in(-4, 4);
  U3SVID(blkid.data(), sid.data(), &kind, &nword, one.data());
  U3SEID(blkid.data(), &ekind, &nword, one.data());

  // Default names over NVAR variables and NEQN equations, some named.
  const std::int64_t nvar = b.in(-1, 12), neqn = b.in(-1, 12);
  Words vn(room * static_cast<std::size_t>(std::max<std::int64_t>(nvar, 1)), 0x2020202020202020);
  Words en(room * static_cast<std::size_t>(std::max<std::int64_t>(neqn, 1)), 0x2020202020202020);
  for (int r = b.in(0, 3); r > 0; --r) vn[static_cast<std::size_t>(b.in(0, static_cast<std::int64_t>(vn.size()) - 1))] = b.word();
  U3DNAM(blkid.data(), &nword, &nvar, &neqn, vn.data(), en.data());
  if (nvar > 0) {
    const std::int64_t kd = b.in(1, nvar), ks = b.in(1, nvar);
    RTO_CPYNAM(&kd, &ks, vn.data(), vn.data(), &nword);
  }

  // Stream-set equation names appended after NEQ.
  const std::int64_t nm[4] = {b.in(-1, 3), b.in(-1, 3), b.in(-1, 3), b.in(-1, 3)};
  const std::int64_t ncbal = b.in(-1, 4);
  Words icbal(static_cast<std::size_t>(std::max<std::int64_t>(ncbal, 1)));
  for (auto &c : icbal) c = b.in(-3, 4);
  const u3_logical lovbal = b.flag() ? -1 : 0;
  std::int64_t neq = b.in(0, 4);
  Words sel(room * static_cast<std::size_t>(neq + 2 + std::max<std::int64_t>(ncbal, 0)), 0);
  U3SEL(&nm[0], &nm[1], &nm[2], &nm[3], blkid.data(), &ncbal, icbal.data(), &lovbal, &nword, &neq,
        sel.data());
  check_clean("fuzz_names");
  return 0;
}
