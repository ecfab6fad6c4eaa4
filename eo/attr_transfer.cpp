// attr_transfer.cpp: component attributes between stream storage and the
// values of EO variables.
#include "attr_transfer.hpp"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attr_name.hpp"
#include "base/message.hpp"
#include "bead.hpp"
#include "numeric/report_line.hpp"

namespace u3 {

namespace {

using attr::Fields;
using attr::Keyword;
using attr::Pass;

constexpr std::string_view kRoutine = "u3_mstrm_attr";
constexpr fint kTraceLevel = 6;
constexpr flen kNameLen = 256;

// Words of the polymer paragraph, IB(PB + k).
constexpr fint kSegmentList = 1, kPolymerGroup = 2, kCatalystGroup = 6;
// The attribute table: IB(M) entries, IB(M + 2) the base offset, entry j at
// IB(M + 4j) .. IB(M + 4j + 3): the ID's two words, the number of values,
// the offset.
constexpr fint kTableHead = 4, kEntryWords = 4;

// The message codes of each keyword: its segment error (0: none) and its
// attribute error.
struct Codes {
  fint segment, attribute;
};
Codes codes(Keyword k) {
  switch (k) {
    case Keyword::catscalar: return {0, 2};
    case Keyword::catsite: return {0, 3};
    case Keyword::polscalar: return {0, 4};
    case Keyword::polseg: return {5, 6};
    case Keyword::polsiteseg: return {7, 8};
    case Keyword::polsite: return {0, 9};
    case Keyword::none: break;
  }
  return {0, 0};
}

std::string_view id_text(const attr::Id8 &id) { return {id.data(), id.size()}; }

void error(fint kdiag, fint code, std::string_view text) {
  const std::string line = "      " + std::string(text);
  signal(Severity::severe, kdiag, kRoutine, code, {std::string_view(line)});
}

std::string attribute_error_text(const Fields &f) {
  return "Invalid component attribute type (" + std::string(id_text(f.attribute)) + ").";
}

fint report_unit() { return cword(DMS_GLOBAL, 5); }

// Word N (1-based) of bead IBEAD for a position that may be any number: 0
// when the bead has no such word.
fint word_at(fint ibead, fint n) { return n >= 1 ? bead::word(ibead, n) : 0; }

// Where an attribute's values begin (the table's base plus the entry's
// offset) and how many there are.
struct Attribute {
  fint start, nvalues;
};

// The entry of ID (two packed words) in the attribute table of GROUP,
// searched in order: none when the group's table has no such entry.
std::optional<Attribute> find_attribute(fint group, const fint id[2]) {
  const fint slot = word_at(group, 2);
  const fint table = slot >= 0 && slot < INT64_MAX ? word_at(cword(DMS_PPCTBL, 5), slot + 1) : 0;
  const fint m = bead::locate(table);
  if (m <= 0) return std::nullopt;
  // Entries only as far as the table's bead holds them.
  const fint held = (bead::length(table) - kTableHead) / kEntryWords;
  PlexView v;
  const fint n = std::min(v.IB(m), held);
  for (fint j = 1; j <= n; ++j)
    if (v.IB(m + kEntryWords * j) == id[0] && v.IB(m + kEntryWords * j + 1) == id[1])
      return Attribute{v.IB(m + 2) + v.IB(m + kEntryWords * j + 3), v.IB(m + kEntryWords * j + 2)};
  return std::nullopt;
}

// The segment SEG's place L in the segment list of paragraph PARA, and the
// list's length S; L 0 when it is not there.
struct SegmentPlace {
  fint l = 0, s = 0;
};
SegmentPlace find_segment(fint para, const attr::Id8 &seg) {
  const fint nchar = 8;
  fint comp = DMS_KCCIDC(seg.data(), &nchar, 8);
  const fint list = word_at(para, kSegmentList + 1);
  const fint sl = bead::locate(list);
  if (sl <= 0) return {};
  SegmentPlace p;
  p.s = std::min(IB(sl), bead::length(list) - 1);
  if (p.s < 1) return {0, 0};
  p.l = SHS_INDX(&p.s, &IB(sl + 1), &comp);
  return p;
}

class Transfer {
 public:
  Transfer(AttrDirection dir, fint block, fint stream, const fint *varidx, const double *in,
           double *out, fint varlist)
      : dir_(dir), stream_(stream), varidx_(varidx), in_(in), out_(out), varlist_(varlist) {
    PDFBLK_INQ_KDIAG(&block, &kdiag_);
    trace_ = kdiag_ >= kTraceLevel;
  }

  // The call's start: false when there is nothing to move.
  bool start() {
    para_ = SHS_FIPOLM();
    if (para_ <= 0 || bead::locate(para_) <= 0) {
      error(kdiag_, 1, "Unable to locate attributes, polymer paragraph is not found.");
      return false;
    }
    if (stream_data() <= 0) {
      inconsistency({"!! u3_mstrm_attr: ", "stream ", std::to_string(stream_), " is not known"});
      return false;
    }
    if (trace_) {
      char hier[kNameLen];
      ZQHIER_GETNAME_F(&stream_, hier, kNameLen);
      report_blank_line();
      write_unit_line(report_unit(), "      u3_mstrm_attr_" +
                                         std::string(dir_ == AttrDirection::p2x ? "p2x" : "x2p") +
                                         "(" + std::string(rtrim({hier, sizeof hier})) + ")");
    }
    return true;
  }

  // One pass over the variables: the catalyst's or the polymer's group.
  void pass(Pass p, fint nattr) {
    const fint group = word_at(para_, (p == Pass::catalyst ? kCatalystGroup : kPolymerGroup) + 1);
    if (group <= 0 || word_at(group, 1) == 0) return;
    for (fint i = 1; i <= nattr; ++i) variable(p, group, i);
  }

  // What the passes leave to say, in order, once every value has moved.
  void report() const {
    for (const Note &n : notes_) {
      switch (n.kind) {
        case Note::Kind::line: write_unit_line(report_unit(), n.text); break;
        case Note::Kind::error: error(kdiag_, n.code, n.text); break;
        case Note::Kind::value: trace_value(n.fields, n.value); break;
      }
    }
  }

 private:
  fint stream_data() const {
    fint lid = 0, ldat = 0;
    DMS_LOCATM(&stream_, &lid, &ldat);
    return ldat;
  }

  // A trace line, a refused name's message or a moved value's trace.  The
  // passes only note them: a message may move the plex, in which VARIDX,
  // IN and OUT may lie, so none is issued before the last value has moved.
  struct Note {
    enum class Kind { line, error, value } kind;
    fint code = 0;
    std::string text;
    Fields fields;
    double value = 0.0;
  };

  void note_attribute_error(const Fields &f) {
    notes_.push_back({Note::Kind::error, codes(f.keyword).attribute,
                      attribute_error_text(f), {}, 0.0});
  }

  void variable(Pass p, fint group, fint i) {
    const fint index = varidx_[i - 1];
    char name[kNameLen];
    RTOVARLST_INQ_VAR_NAME_F(&varlist_, &index, name, kNameLen);
    const std::string_view text(name, sizeof name);
    if (trace_ && text.find(p == Pass::catalyst ? ".CATS" : ".POLS") != std::string_view::npos) {
      report::Line l;
      l.blanks(6).text("index(").integer(i, 3).text(")").integer(index, 7).text("  ");
      notes_.push_back({Note::Kind::line, 0, std::string(l.view()) + std::string(rtrim(text)),
                        {}, 0.0});
    }
    const Fields f = attr::parse_name(text, p);
    if (f.keyword == Keyword::none) return;
    if (!f.complete) {
      note_attribute_error(f);
      return;
    }
    SegmentPlace seg;
    if (attr::has_segment(f.keyword)) {
      seg = find_segment(para_, f.segment);
      if (seg.l == 0) {
        notes_.push_back({Note::Kind::error, codes(f.keyword).segment,
                          "Invalid segment name (" + std::string(id_text(f.segment)) + ").", {},
                          0.0});
        return;
      }
    }
    fint id[2];
    const fint nchar = 8;
    DMS_CS2INT(f.attribute.data(), id, &nchar, 8);
    const std::optional<Attribute> a = find_attribute(group, id);
    const std::optional<fint> pos =
        a ? attr::value_position(f, seg.l, seg.s, a->nvalues) : std::nullopt;
    if (!pos) {
      note_attribute_error(f);
      return;
    }
    // The value's word, located now.
    const fint loc = stream_data();
    if (loc <= 0) return;
    const fint k = loc + cword(DMS_NCOMP, 6) + a->start + *pos;
    const double *moved;
    if (dir_ == AttrDirection::p2x) {
      moved = &out_[i - 1];
      std::memcpy(&out_[i - 1], &IB(k), sizeof(double));
    } else {
      moved = &in_[i - 1];
      std::memcpy(&IB(k), &in_[i - 1], sizeof(double));
    }
    if (trace_) notes_.push_back({Note::Kind::value, 0, {}, f, *moved});
  }

  void trace_value(const Fields &f, double value) const {
    report::Line l;
    l.blanks(6).text("Attribute: ").text(id_text(f.attribute));
    if (attr::has_site(f.keyword)) l.text(" Site: ").integer(f.site, 2);
    if (attr::has_segment(f.keyword)) l.text(" Segment: ").text(id_text(f.segment));
    l.text(" Value: ").fixed(value, 12, 4);
    l.write(report_unit());
  }

  AttrDirection dir_;
  fint stream_;
  const fint *varidx_;
  const double *in_;
  double *out_;
  fint varlist_;
  fint kdiag_ = 0;
  bool trace_ = false;
  fint para_ = 0;
  std::vector<Note> notes_;
};

}  // namespace

void mstrm_attr_transfer(AttrDirection dir, fint block, fint stream, fint nattr,
                         const fint *varidx, const double *in, double *out, fint varlist) {
  if (stream < 1 || nattr < 1) return;
  Transfer t(dir, block, stream, varidx, in, out, varlist);
  if (!t.start()) return;
  t.pass(Pass::catalyst, nattr);
  t.pass(Pass::polymer, nattr);
  t.report();
}

}  // namespace u3
