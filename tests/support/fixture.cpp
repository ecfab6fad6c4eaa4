#include "fixture.hpp"

#include <cstring>

namespace u3test {

void EngineTest::SetUp() {
  // A test that asks for a fresh engine again (one per case) is checked as
  // at its end first.
  if (set_up_) expect_clean("before a fresh engine");
  set_up_ = true;
  u3host::reset();
  std::memset(U3_U3EOOPT, 0, sizeof U3_U3EOOPT);
  std::memset(U3_MSIDX_MIDXBD, 0, sizeof U3_MSIDX_MIDXBD);
  u3host::set_report_unit(kReportUnit);
  u3host::capture_unit(kReportUnit);
}

void EngineTest::TearDown() { expect_clean("at the end of the test"); }

void EngineTest::expect_clean(const char *when) {
  EXPECT_TRUE(u3host::check_guards()) << when;
  for (const auto &f : u3host::guard_faults()) ADD_FAILURE() << f;
  for (const auto &f : u3host::history_faults()) ADD_FAILURE() << f;
  if (leaves_own_areas_) return;
  // What a test may leave behind: beads made to outlive a call (the MSIDX
  // bead and what is registered in it) and the stand-in's own.  Scratch
  // areas and the beads of a call go back before the call returns.
  const u3host::Census c = u3host::census();
  EXPECT_EQ(c.int_scratch + c.real_scratch, 0)
      << "scratch areas left behind " << when << ": " << u3host::to_string(c);
  EXPECT_EQ(c.call_beads, 0) << "beads of a call left behind " << when << ": " << u3host::to_string(c);
}

std::vector<std::int64_t> packed(std::string_view text, std::size_t nword) {
  std::vector<std::int64_t> w(nword);
  for (std::size_t i = 0; i < nword; ++i) {
    char b[8];
    std::memset(b, ' ', 8);
    for (std::size_t k = 0; k < 4; ++k)
      if (4 * i + k < text.size()) b[k] = text[4 * i + k];
    std::memcpy(&w[i], b, 8);
  }
  return w;
}

std::vector<std::int64_t> id2(std::string_view id) { return packed(id, 2); }

std::vector<std::int64_t> ids(const std::string &prefix, std::int64_t n) {
  std::vector<std::int64_t> w;
  for (std::int64_t k = 1; k <= n; ++k) {
    const std::vector<std::int64_t> one = id2(prefix + std::to_string(k));
    w.insert(w.end(), one.begin(), one.end());
  }
  return w;
}

std::string unpacked(const std::int64_t *w, std::size_t nword) {
  std::string s;
  for (std::size_t i = 0; i < nword; ++i) {
    char b[8];
    std::memcpy(b, &w[i], 8);
    s.append(b, 4);
  }
  return trim(s);
}

std::string pad(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(n, text.size())));
  s.resize(n, ' ');
  return s;
}

std::string trim(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

}  // namespace u3test
