// nubead.cpp: the numeric-layer bead: its making, check and release, its
// fields, the option names, and the calls through the engine.
#include "nubead.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "base/packtext.hpp"
#include "bead.hpp"
#include "grouping_bead.hpp"

namespace u3::nubead {

namespace {

// Words 2 to 8 of a new main bead.
constexpr std::array<fint, 7> kFieldDefaults = {0, 0, 1, 0, 0, 0, 0};
// The parameter bead of a new numeric-layer bead.
constexpr std::array<double, kParamWords> kParamDefaults = {1.0e-6, 1.0e-8, 0.01, 0.01, 1.0e-6};

// Releases IBEAD when it names a bead now.
void release_alive(fint ibead) {
  if (bead::locate(ibead) > 0) bead::release(ibead);
}

// Plex index of word 1 of the parameter bead of valid handle IBEAD, 0 when
// it names no REAL bead of five words or more (one released under it).
fint locate_params(fint ibead) {
  const fint params = bead::word(ibead, kParamBead);
  if (bead::length(params) < kParamWords) return 0;
  return bead::locate_real(params);
}

}  // namespace

Created create() {
  const fint main = bead::make_kept(kMainWords);
  const fint params = main > 0 ? bead::make_kept_real(kParamWords) : 0;
  const fint tag = params > 0 ? bead::make_kept(kTagWords) : 0;
  if (tag == 0) {
    release_alive(params);
    release_alive(main);
    return {0, kNoRoom};
  }

  fint l = bead::locate(tag);
  IB(l) = kTagWords - 1;
  pack_text(kTag, std::span<fint>(&IB(l + 1), kTagWords - 1));

  l = bead::locate(main);
  IB(l + kTagBead - 1) = tag;
  std::copy(kFieldDefaults.begin(), kFieldDefaults.end(), &IB(l + 1));
  IB(l + kParamBead - 1) = params;

  l = bead::locate_real(params);
  std::copy(kParamDefaults.begin(), kParamDefaults.end(), &B(l));
  return {main, 0};
}

bool valid(fint ibead) {
  if (bead::locate(ibead) == 0 || bead::length(ibead) < kMainWords) return false;
  const fint tag = bead::word(ibead, kTagBead);
  const fint tag_len = bead::length(tag);
  if (bead::locate(tag) == 0 || tag_len < 1) return false;
  // The words that word 1 counts, as far as the bead holds them.
  const fint count = std::clamp<fint>(bead::word(tag, 1), 0, tag_len - 1);
  std::array<char, kTag.size()> text;
  const fint l = bead::locate(tag);
  unpack_text(std::span<const fint>(&IB(l + 1), static_cast<std::size_t>(count)), text);
  return std::string_view(text.data(), text.size()) == kTag;
}

Authentication authenticate(fint ibead) { return {valid(ibead), bead::locate(ibead) > 0}; }

fint destroy(fint ibead) {
  if (!valid(ibead)) return kNotValid;
  const fint tag = bead::word(ibead, kTagBead);
  const fint params = bead::word(ibead, kParamBead);
  const fint grouping = bead::word(ibead, static_cast<fint>(Field::nbvgrp));
  // A word that names the main bead itself leaves it for the last step.
  if (tag != 0 && tag != ibead) release_alive(tag);
  if (params != 0 && params != ibead) release_alive(params);
  if (grouping > 0 && grouping != ibead) vgrp::release(grouping);
  release_alive(ibead);
  return 0;
}

fint is_used(fint ibead) {
  if (!valid(ibead)) return 0;
  return bead::word(ibead, static_cast<fint>(Field::numflg)) != 0 ||
                 bead::word(ibead, static_cast<fint>(Field::cmpflg)) != 0
             ? 1
             : 0;
}

fint set(fint ibead, Field f, fint v) {
  if (!valid(ibead)) return kNotValid;
  bead::set_word(ibead, static_cast<fint>(f), v);
  return 0;
}

fint set(fint ibead, Param p, double v) {
  if (!valid(ibead)) return kNotValid;
  const fint l = locate_params(ibead);
  if (l == 0) return kNotValid;
  B(l + static_cast<fint>(p) - 1) = v;
  return 0;
}

fint put_nbvgrp(fint ibead, fint nbvgrp) {
  if (!valid(ibead)) return kNotValid;
  const fint old = bead::word(ibead, static_cast<fint>(Field::nbvgrp));
  if (old > 0 && old != nbvgrp && old != ibead) vgrp::release(old);
  bead::set_word(ibead, static_cast<fint>(Field::nbvgrp), nbvgrp);
  return 0;
}

fint get(fint ibead, Field f, fint &v) {
  if (!valid(ibead)) return kNotValid;
  v = bead::word(ibead, static_cast<fint>(f));
  return 0;
}

fint get_public(fint ibead, Public &p) {
  if (!valid(ibead)) return kNotValid;
  const fint l = locate_params(ibead);
  if (l == 0) return kNotValid;
  const PlexView v;
  const fint m = bead::locate(ibead) - 1;
  p.numflg = v.IB(m + static_cast<fint>(Field::numflg));
  p.cmpflg = v.IB(m + static_cast<fint>(Field::cmpflg));
  p.imovez = v.IB(m + static_cast<fint>(Field::imovez));
  p.persiz = v.B(l - 1 + static_cast<fint>(Param::persiz));
  p.zertol = v.B(l - 1 + static_cast<fint>(Param::zertol));
  p.zmvtol = v.B(l - 1 + static_cast<fint>(Param::zmvtol));
  p.cjrtol = v.B(l - 1 + static_cast<fint>(Param::cjrtol));
  p.cjztol = v.B(l - 1 + static_cast<fint>(Param::cjztol));
  return 0;
}

// ---- option names ---------------------------------------------------------

namespace {

struct Name {
  std::string_view word1, word2;
  fint code;
};
constexpr Name kNumflg[] = {{"NO", "", 0}, {"PART", "IAL", 1}, {"FULL", "", 2}};
constexpr Name kCmpflg[] = {{"NO", "", 0}, {"SPAT", "", 1}, {"DERI", "V", 2}, {"ALL", "", 3}};
constexpr Name kImovez[] = {{"NO", "", 0}, {"YES", "", 1}};

struct Table {
  std::span<const Name> rows;
  fint unknown;  // the code of a name not in the table
};
Table table(Option o) {
  switch (o) {
    case Option::numflg: return {kNumflg, 0};
    case Option::cmpflg: return {kCmpflg, 0};
    case Option::imovez: return {kImovez, 1};
  }
  return {{}, 0};
}

}  // namespace

Code option_code(Option o, const fint name[2]) {
  const Table t = table(o);
  const fint w1 = name[0], w2 = name[1];
  // The first row whose first word matches decides; its second word must
  // match as well.
  for (const Name &row : t.rows) {
    if (pack4(row.word1) != w1) continue;
    if (pack4(row.word2) == w2) return {row.code, 0};
    break;
  }
  return {t.unknown, 1};
}

// ---- calls through the engine ---------------------------------------------

fint resolve_r3numl(const fint *a1, fint *a4) {
  const fint name[2] = {pack4("R3NU"), pack4("ML")};
  const fint nword = 2;
  return DMS_FPFNDI2(a1, name, &nword, a4);
}

namespace {

// The engine's call form: the function pointer, then 80 references.
constexpr std::size_t kCallForm = 80;
// Model arguments 17 to 73 are handed on; they start the call form.
constexpr std::size_t kFirstForwarded = 16;
constexpr std::size_t kForwarded = kModelArgs - kFirstForwarded;
static_assert(kForwarded == 57);

// What fills the call form after the forwarded references: one word that
// holds 0.
fint g_pad = 0;

template <std::size_t... I>
void docall(const fint *fp, void *const *refs, std::index_sequence<I...>) {
  DMS_DOCALL(fp, refs[I]...);
}

}  // namespace

void forward_model_call(const std::array<void *, kModelArgs> &a) {
  if (*static_cast<const fint *>(a[36]) == 7)
    DMS_RCOPY(static_cast<const fint *>(a[1]), static_cast<const double *>(a[5]),
              static_cast<double *>(a[12]), static_cast<const fint *>(a[3]));
  // A routine called before may have written into the word: each call
  // finds it 0.
  g_pad = 0;
  void *refs[kCallForm];
  std::copy(a.begin() + kFirstForwarded, a.end(), refs);
  std::fill(refs + kForwarded, refs + kCallForm, &g_pad);
  docall(static_cast<const fint *>(a[33]), refs, std::make_index_sequence<kCallForm>());
}

}  // namespace u3::nubead
