// names.hpp: the builder of generated variable and equation names, shared by
// the name routines, the stream accessors and the balance families.
//
// A name is assembled as text in a 256-character blank-padded working buffer
// (what would go beyond it is lost), parts of it are upper-cased by the
// engine's DMS_STRUPR, and the text is packed by the engine's IU_STR2I4 into
// the caller's NWORD words, four characters a word from its start, so that
// what does not fit into 4*NWORD characters is cut off.
//
// Identifiers (block, stream and component IDs: two packed words) enter a
// name compacted: the four characters of each word with every blank dropped,
// those of the first word followed by those of the second.
#ifndef U3_EQUATIONS_NAMES_HPP
#define U3_EQUATIONS_NAMES_HPP

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "base/decimal.hpp"
#include "u3frame.hpp"

namespace u3 {

// Quantity kinds of a stream variable name; a positive kind is a component.
namespace svkind {
inline constexpr fint flow = -1;
inline constexpr fint enthalpy = -2;
inline constexpr fint pressure = -3;
inline constexpr fint heat = -4;
inline constexpr fint work = -5;
inline constexpr fint temperature = -6;
inline constexpr fint molar_volume = -7;
}  // namespace svkind

// Balance kinds of a stream-set equation name; a positive kind is the mass
// balance of that component.
namespace eqkind {
inline constexpr fint overall = -1;
inline constexpr fint energy = -2;
inline constexpr fint work = -3;
}  // namespace eqkind

// The characters of an identifier's two words with every blank dropped,
// those of the first word before those of the second, written from OUT,
// which has room for eight; their number.  What is written beyond the
// number is blanks.
//
// A word whose blanks all trail its characters (or that has none) is
// written whole, its blanks where the next characters go; any other word a
// character at a time, each blank where the next kept character goes.
inline std::size_t compact_id(const fint id[2], char *out) {
  std::size_t n = 0;
  for (int w = 0; w < 2; ++w) {
    std::uint32_t u;
    std::memcpy(&u, &id[w], 4);
    if constexpr (std::endian::native == std::endian::little) {
      // A zero byte of X where the word has a blank; the lowest flagged byte
      // of B is the first blank.
      const std::uint32_t x = u ^ 0x20202020u;
      const std::uint32_t b = (x - 0x01010101u) & ~x & 0x80808080u;
      const unsigned k = b == 0 ? 4 : static_cast<unsigned>(std::countr_zero(b)) / 8;
      // Blanks from the first one on: the word is written whole.
      const std::uint32_t keep = k == 4 ? ~0u : (1u << (8 * k)) - 1;
      if ((u & ~keep) == (0x20202020u & ~keep)) {
        std::memcpy(out + n, &u, 4);
        n += k;
        continue;
      }
    }
    char c[4];
    std::memcpy(c, &u, 4);
    for (char ch : c) {
      out[n] = ch;
      n += ch != ' ';
    }
  }
  return n;
}

// Size of the working text of a name.
inline constexpr std::size_t kNameText = 256;

// A name being assembled: text appended from the left into a blank-padded
// 256-character buffer; whatever would pass its end is dropped.
class NameText {
 public:
  NameText() { buf_.fill(' '); }

  NameText &append(std::string_view s) {
    const std::size_t at = len_, room = kNameText - at;
    // The pieces of a name are short: copied in place, not handed to memcpy.
    // A piece that fits, as nearly all do, is copied at its own length,
    // which is known where the piece is a literal.
    auto copy = [&](std::size_t k) {
      for (std::size_t i = 0; i < k; ++i) buf_[at + i] = s[i];
      len_ = at + k;
    };
    if (s.size() <= room)
      copy(s.size());
    else
      copy(room);
    return *this;
  }

  // Appends identifier ID compacted (compact_id) straight into the text.
  NameText &append_id(const fint id[2]);

  // Characters written so far.
  std::size_t size() const { return len_; }
  std::string_view text() const { return std::string_view(buf_.data(), kNameText); }

  // Drops what was written after the first N characters: the buffer is as
  // if only those had been appended.
  void cut(std::size_t n) {
    if (n >= len_) return;
    // Blanks over what was written, sixteen at once when that is all of it
    // (a name's last piece), else eight at a time: what lies beyond it is
    // blank already.
    if (len_ - n <= 16 && n + 16 <= kNameText) {
      std::memcpy(buf_.data() + n, "                ", 16);
      len_ = n;
      return;
    }
    std::size_t p = n;
    for (; p < len_ && p + 8 <= kNameText; p += 8) std::memcpy(buf_.data() + p, "        ", 8);
    for (; p < len_; ++p) buf_[p] = ' ';
    len_ = n;
  }

  // Upper-cases the first N characters through the engine.
  void upcase(std::size_t n);
  // Upper-cases the whole buffer, blanks included.
  void upcase_all() { upcase(kNameText); }
  // Packs the buffer into NWORD words at OUT; nothing when NWORD <= 0.
  void pack(fint nword, fint *out);

 private:
  std::array<char, kNameText> buf_;
  std::size_t len_ = 0;
};

// The two words of an identifier compacted: every blank dropped.
class CompactId : public ShortText<8> {
 public:
  CompactId() = default;
  explicit CompactId(const fint id[2]) { n_ = compact_id(id, c_.data()); }
};

inline NameText &NameText::append_id(const fint id[2]) {
  // Near the end of the buffer, what passes it is dropped.
  if (kNameText - len_ < 8) return append(CompactId(id));
  // What compact_id writes beyond the ID is blank, as the buffer is there.
  len_ += compact_id(id, buf_.data() + len_);
  return *this;
}

// Whether K is the index of a component of the engine's list (1..NCOMP).
bool is_component(fint k);

// True when every one of the NWORD words is eight blanks (also when
// NWORD <= 0).
bool is_unnamed(fint nword, const fint *name);

// Model names: B ".BLK." L (variable) or B ".BLKEQN_" L (equation), all of
// it upper-cased.  L is used in its full length, leading blanks included.
enum class ModelItem { variable, equation };
void model_name(const fint blkid[2], ModelItem item, std::string_view lname, fint nword,
                fint *name);

// The default names of a block's unnamed model variables (B ".BLK.DEFVAR_"
// N) or equations (B ".BLKEQN_DEFEQN_" N), upper-cased: the text before N
// is made once.
class DefaultNamer {
 public:
  DefaultNamer(const fint blkid[2], ModelItem item);
  // The default name with number N into NWORD words at NAME.
  void name(fint n, fint nword, fint *name);

 private:
  NameText text_;
  std::size_t fixed_ = 0;  // the characters before N
};

// The default name of the N-th unnamed model variable or equation.
void default_name(const fint blkid[2], ModelItem item, fint n, fint nword, fint *name);

// The names of the variables of a block's streams.  The block's compacted
// ID is made once, and B "." S upper-cased ".STR." once for each stream;
// each name then adds only its quantity:
//   StreamVarNamer names(blkid);
//   names.stream(id);
//   names.name(svkind::flow, false, nword, vname);
class StreamVarNamer {
 public:
  explicit StreamVarNamer(const fint blkid[2]) : block_(blkid) {}

  // The stream whose variables are named next.
  void stream(const fint id[2]);

  // The name of the stream's variable of KIND (svkind, or a component index:
  // CMP ".FLOW", or just CMP in the fraction form) into NWORD words at
  // VNAME.  Any other KIND, and a component index outside the engine's
  // list, add nothing after ".STR.".
  void name(fint kind, bool fraction_form, fint nword, fint *vname);

  // The name of the stream's variable of the component whose ID is the two
  // packed words ID (read by the caller, e.g. through a ComponentIdTable).
  void component(const fint id[2], bool fraction_form, fint nword, fint *vname);

 private:
  CompactId block_;
  NameText text_;
  std::size_t fixed_ = 0;  // the characters of B "." S ".STR."
};

// Stream variable name: B "." S upper-cased, ".STR.", then the quantity of
// KIND (StreamVarNamer::name).
void stream_var_name(const fint blkid[2], const fint id[2], fint kind, bool fraction_form,
                     fint nword, fint *vname);

// The names of a material stream's variables at their positions in VNAMES,
// NWORD words a name (U3_MSTRM_NAM), with the names of one block's streams.
void mstrm_nam(const fint *desc, StreamVarNamer &names, fint nword, fint *vnames);

// The name of an information stream's variable at its KF in VNAMES, NWORD
// words a name (U3_ISTRM_NAM), with the names of one block's streams.
void istrm_nam(const fint *desc, StreamVarNamer &names, fint nword, fint *vnames);

// One of the two above.
using StreamNamer = void (*)(const fint *desc, StreamVarNamer &names, fint nword, fint *vnames);

// The names of one stream's variables by NAM, for the block BLKID alone
// (U3_MSTRM_NAM, U3_ISTRM_NAM).
void name_stream(StreamNamer nam, const fint *desc, const fint blkid[2], fint nword,
                 fint *vnames);

// The names of a block's stream-set equations: B upper-cased ".STREQN_" is
// made once, each name adds only its balance.
class StreamEqnNamer {
 public:
  explicit StreamEqnNamer(const fint blkid[2]);

  // The name of the balance of KIND (eqkind, or a component index:
  // "COMPBAL_" CMP, CMP as it stands) into NWORD words at ENAME.  Any other
  // KIND, and a component index outside the engine's list, add nothing
  // after ".STREQN_".
  void name(fint kind, fint nword, fint *ename);

  // The name of the mass balance of the component whose ID is the two
  // packed words ID.
  void component(const fint id[2], fint nword, fint *ename);

 private:
  NameText text_;
  std::size_t fixed_ = 0;  // the characters of B ".STREQN_"
};

// Stream-set equation name: B upper-cased, ".STREQN_", then the balance of
// KIND (StreamEqnNamer::name).
void stream_eqn_name(const fint blkid[2], fint kind, fint nword, fint *ename);

// Appends the name of stream-set equation KIND to the list ENAMES of NWORD
// words per name: it goes to position NEQ + 1 and NEQ is advanced.  A
// negative NEQ, which would place the name before the list, appends nothing.
// When the name's position (NEQ + 1, or its last word) does not fit into an
// INTEGER, nothing is written and NEQ becomes the largest INTEGER.
void append_eqn_name(StreamEqnNamer &names, fint kind, fint nword, fint &neq, fint *enames);
void append_eqn_name(const fint blkid[2], fint kind, fint nword, fint &neq, fint *enames);

// Appends the names of the mass balances: the overall balance when OVERALL,
// then the balance of each component of ICBAL in order.
void append_mass_balance_names(StreamEqnNamer &names, std::span<const fint> icbal, bool overall,
                               fint nword, fint &neq, fint *enames);
void append_mass_balance_names(const fint blkid[2], std::span<const fint> icbal, bool overall,
                               fint nword, fint &neq, fint *enames);

}  // namespace u3

#endif  // U3_EQUATIONS_NAMES_HPP
