// fuzz_attr: the names of attribute variables and the split of
// NUL-terminated message text.  The name parser and the text splitter are
// called directly, each against what it must give; the polymer attribute
// transfer over names as the bytes say must write no word of the streams
// outside the values of the attribute a name stands for, and nothing
// around the caller's values.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ctext.hpp"
#include "eo/attr_name.hpp"
#include "fuzz_support.hpp"
#include "u3host_problem.hpp"
#include "u3util.h"

using namespace u3fuzz;

namespace {

[[noreturn]] void fail(const char *what, const std::string &input) {
  std::fprintf(stderr, "fuzz_attr: %s (input '%s')\n", what, input.c_str());
  std::abort();
}

// The split as it must be: lines at newlines, each kept to its first 74
// characters, at most nine, blank-padded.
std::vector<std::string> split_reference(const std::string &text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\0') break;
    if (c == '\n') {
      if (lines.size() == 9) break;
      lines.emplace_back();
    } else if (lines.back().size() < 74) {
      lines.back().push_back(c);
    }
  }
  if (lines.size() > 9) lines.resize(9);
  for (auto &l : lines) l.resize(74, ' ');
  return lines;
}

void check_split(Bytes &b) {
  const std::string text = b.text(900);
  const u3::SplitText split(text.c_str());
  const std::vector<std::string> want = split_reference(text);
  const auto got = split.lines();
  if (got.size() != want.size()) fail("split: line count", text);
  for (std::size_t i = 0; i < got.size(); ++i)
    if (std::string(got[i]) != want[i]) fail("split: a line differs", text);
}

// A name as the bytes say: any text, or a keyword with fields drawn from
// the tables' IDs, numbers and any bytes, the separators sometimes missing.
std::string make_name(Bytes &b) {
  if (b.byte() < 40) return b.text(256);
  static const char *const keywords[] = {"CATSCALAR", "CATSITE", "POLSCALAR", "POLSEG",
                                         "POLSITESEG", "POLSITE", ".CATS", ".POLS"};
  static const char *const tokens[] = {"CPSFLOW", "CDSFLOW", "SFLOW", "LSEFLOW", "LSZMOM", "ZMOM",
                                       "MEOH", "ETOH", "WATER", "PROPANE", "1", "2", "3", "0",
                                       "-1", "4", "9223372036854775807", " 2 ", "+3",
                                       "LONGATTRIBUTE", ""};
  std::string name = b.flag() ? "B1.FEED." : "";
  for (int k = b.in(1, 2); k > 0; --k) {
    name += keywords[b.in(0, 7)];
    name += b.byte() < 230 ? '(' : static_cast<char>(b.byte());
    for (int f = b.in(1, 3); f > 0; --f) {
      name += b.byte() < 220 ? tokens[b.in(0, 20)] : b.text(12);
      if (f > 1 && b.byte() < 235) name += ',';
    }
    if (b.byte() < 230) name += ')';
  }
  if (name.size() > 256) name.resize(256);
  return name;
}

void check_parse(Bytes &b, const std::string &name) {
  for (u3::attr::Pass pass : {u3::attr::Pass::catalyst, u3::attr::Pass::polymer}) {
    const u3::attr::Fields f = u3::attr::parse_name(name, pass);
    if (f.keyword == u3::attr::Keyword::none && f.complete) fail("parse: complete without keyword", name);
    const std::int64_t l = b.in(-2, 6), s = b.in(-2, 6);
    const std::int64_t n = b.byte() < 200 ? b.in(-2, 40) : b.word();
    const auto pos = u3::attr::value_position(f, l, s, n);
    if (pos && (*pos < 0 || *pos >= n)) fail("parse: a position outside the values", name);
  }
}

// Word range [from, to) of the values of the attribute ID8 of GROUP, empty
// when the group has no such attribute.
struct Range {
  std::int64_t from = 0, to = 0;
};
Range values_of(u3host::AttributeGroup g, const u3::attr::Id8 &id8) {
  std::string id(id8.data(), id8.size());
  id.erase(id.find_last_not_of(' ') + 1);
  try {
    const std::int64_t from = u3host::attribute_word(g, id);
    return {from, from + static_cast<std::int64_t>(u3host::attribute_values(streams().feed, g, id).size())};
  } catch (const std::invalid_argument &) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Bytes b(data, size);
  check_split(b);
  fresh_engine(b);

  // Segments MEOH, ETOH, WATER; attributes whose number of values the
  // bytes say.
  u3host::PolymerSpec spec;
  spec.polymers = {"PROPANE"};
  spec.segments = {"MEOH", "ETOH", "WATER"};
  spec.catalyst_attributes = {{"CPSFLOW", b.in(0, 2)}, {"CDSFLOW", b.in(0, 6)}};
  spec.polymer_attributes = {{"SFLOW", b.in(0, 4)}, {"LSEFLOW", b.in(0, 13)},
                             {"LSZMOM", b.in(0, 5)}, {"ZMOM", b.in(0, 2)}, {"LONGATTR", 1}};
  spec.catalyst_group = b.byte() > 20;
  spec.catalyst_takes_part = b.byte() > 20;
  spec.polymer_takes_part = b.byte() > 20;
  u3host::set_polymer(spec);
  const std::int64_t block = u3host::add_block("BP", {"FEED"}, {}, b.in(0, 8));

  std::vector<std::string> names;
  for (int k = b.in(1, 6); k > 0; --k) names.push_back(make_name(b));
  for (const std::string &n : names) check_parse(b, n);
  const std::int64_t list = u3host::make_variable_list(names);

  for (std::size_t i = 0; i < names.size(); ++i) {
    const Reals feed = u3host::stream_data(streams().feed), prod = u3host::stream_data(streams().prod);
    const std::int64_t one = 1, index = static_cast<std::int64_t>(i + 1);
    // The caller's value between guards.
    const double given = 0.5 + static_cast<double>(i);
    Reals v = {-1.5, given, -1.5};
    U3_MSTRM_ATTR_X2P(&block, &streams().feed, nullptr, nullptr, nullptr, &one, &index, &v[1], &list);
    if (u3host::stream_data(streams().prod) != prod) fail("x2p: another stream written", names[i]);
    const Reals now = u3host::stream_data(streams().feed);
    const Range cat = values_of(u3host::AttributeGroup::catalyst,
                                u3::attr::parse_name(names[i], u3::attr::Pass::catalyst).attribute);
    const Range pol = values_of(u3host::AttributeGroup::polymer,
                                u3::attr::parse_name(names[i], u3::attr::Pass::polymer).attribute);
    int changed = 0;
    for (std::size_t w = 0; w < now.size(); ++w) {
      if (now[w] == feed[w]) continue;
      const auto k = static_cast<std::int64_t>(w);
      const bool inside = (k >= cat.from && k < cat.to) || (k >= pol.from && k < pol.to);
      if (!inside || now[w] != given || ++changed > 2) fail("x2p: a word outside the attribute's values", names[i]);
    }
    U3_MSTRM_ATTR_P2X(&block, &streams().feed, nullptr, nullptr, nullptr, &one, &index, &v[1], &list);
    if (v[0] != -1.5 || v[2] != -1.5) fail("p2x: a word beside the value written", names[i]);
    if (u3host::stream_data(streams().feed) != now) fail("p2x: the stream written", names[i]);
  }
  // All of them in one call each way.
  const std::int64_t n = static_cast<std::int64_t>(names.size());
  std::vector<std::int64_t> varidx;
  for (std::int64_t k = 1; k <= n; ++k) varidx.push_back(b.byte() < 240 ? k : b.word());
  Reals values(names.size(), 0.25);
  U3_MSTRM_ATTR_P2X(&block, &streams().feed, nullptr, nullptr, nullptr, &n, varidx.data(), values.data(), &list);
  U3_MSTRM_ATTR_X2P(&block, &streams().feed, nullptr, nullptr, nullptr, &n, varidx.data(), values.data(), &list);
  check_clean("fuzz_attr");
  return 0;
}
