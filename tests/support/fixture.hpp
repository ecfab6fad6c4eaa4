// fixture.hpp: what every test of the library shares: a fresh engine, the
// library's own common blocks at their load state, packed-text helpers.
#ifndef U3_TEST_FIXTURE_HPP
#define U3_TEST_FIXTURE_HPP

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "u3host.hpp"
#include "u3util.h"

namespace u3test {

// The report unit that tests capture.
constexpr std::int64_t kReportUnit = 61;

// A fresh engine for each test: reset (the gate deciding by severity, as
// the engine's does: a test that wants every message through says so with
// u3host::set_gate), report unit captured, library common blocks zeroed.  At the end (and before SetUp gives the same
// test a fresh engine again) the guard words must be intact, and no scratch
// area nor bead of a call (made outside DMS_SIMBEAD brackets) may be left:
// only beads made to outlive a call and the stand-in's own.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Set by tests of the plex itself, whose beads and areas are their own.
  bool leaves_own_areas_ = false;
  // Text written to the report unit so far.
  std::string report() const { return u3host::unit_text(kReportUnit); }

 private:
  void expect_clean(const char *when);
  bool set_up_ = false;
};

// Sets the stress mode for one test and restores it afterwards.
class StressScope {
 public:
  explicit StressScope(bool on) : was_(u3host::stress()) { u3host::set_stress(on); }
  ~StressScope() { u3host::set_stress(was_); }

 private:
  bool was_;
};

// NWORD packed words holding TEXT (four characters then four blanks each).
std::vector<std::int64_t> packed(std::string_view text, std::size_t nword);
// Two packed words of an 8-character ID.
std::vector<std::int64_t> id2(std::string_view id);
// The IDs PREFIX1 .. PREFIXn, two packed words each, one after another.
std::vector<std::int64_t> ids(const std::string &prefix, std::int64_t n);
// The text of packed words, four characters a word, trailing blanks dropped.
std::string unpacked(const std::int64_t *w, std::size_t nword);
inline std::string unpacked(const std::vector<std::int64_t> &w) {
  return unpacked(w.data(), w.size());
}
// TEXT blank-padded to N characters.
std::string pad(std::string_view text, std::size_t n);
// Right-trimmed copy.
std::string trim(std::string_view text);

}  // namespace u3test

#endif
