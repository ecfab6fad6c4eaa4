// names.cpp: assembly of generated variable and equation names.
#include "names.hpp"

#include <algorithm>

#include "component_id.hpp"
#include "count.hpp"

namespace u3 {

// Builds names in a fixed-size text buffer and packs them into the caller's integer words. The
// namers write the part shared by their names once and keep its length in fixed_; each further
// name cuts the text back to that length and appends its own ending. StreamVarNamer needs stream()
// before its names, since that call sets the length. The append functions put such names at the
// end of a running list and advance its counter by one per name.
void NameText::upcase(std::size_t n) {
  n = std::min(n, kNameText);
  if (n > 0) DMS_STRUPR(buf_.data(), static_cast<fint>(n));
}

void NameText::pack(fint nword, fint *out) {
  if (nword <= 0) return;
  IU_STR2I4(buf_.data(), out, &nword, static_cast<fint>(kNameText));
}

bool is_component(fint k) { return k >= 1 && k <= cword(DMS_NCOMP, 1); }

// A name of no words counts as unnamed without NAME being read; otherwise a single non-blank word
// makes it named.
bool is_unnamed(fint nword, const fint *name) {
  if (nword <= 0) return true;
  return std::all_of(name, name + nword, [](fint w) { return w == kBlankWord; });
}

namespace {

std::string_view model_infix(ModelItem item) {
  return item == ModelItem::variable ? ".BLK." : ".BLKEQN_";
}

}  // namespace

void model_name(const fint blkid[2], ModelItem item, std::string_view lname, fint nword,
                fint *name) {
  NameText t;
  t.append(CompactId(blkid)).append(model_infix(item)).append(lname);
  t.upcase_all();
  t.pack(nword, name);
}

DefaultNamer::DefaultNamer(const fint blkid[2], ModelItem item) {
  text_.append(CompactId(blkid)).append(model_infix(item));
  text_.append(item == ModelItem::variable ? "DEFVAR_" : "DEFEQN_");
  fixed_ = text_.size();
}

// Without the cut, naming 12 and then 7 would leave DEFVAR_127 instead of DEFVAR_7.
void DefaultNamer::name(fint n, fint nword, fint *name) {
  text_.cut(fixed_);
  text_.append(Decimal(n));
  text_.upcase_all();
  text_.pack(nword, name);
}

void default_name(const fint blkid[2], ModelItem item, fint n, fint nword, fint *name) {
  DefaultNamer(blkid, item).name(n, nword, name);
}

namespace {

std::string_view quantity_word(fint kind) {
  switch (kind) {
    case svkind::flow: return "FLOW";
    case svkind::enthalpy: return "ENTH";
    case svkind::pressure: return "PRES";
    case svkind::heat: return "HEAT";
    case svkind::work: return "WORK";
    case svkind::temperature: return "TEMP";
    case svkind::molar_volume: return "MVOL";
    default: return {};
  }
}

std::string_view balance_word(fint kind) {
  switch (kind) {
    case eqkind::overall: return "OVERBAL";
    case eqkind::energy: return "ENERBAL";
    case eqkind::work: return "WORKBAL";
    default: return {};
  }
}

}  // namespace

// Upper-casing is done here, while the text holds only the block and stream IDs, because component
// IDs appended later must not pass through it.
void StreamVarNamer::stream(const fint id[2]) {
  text_.cut(0);
  text_.append(block_).append(".").append(CompactId(id));
  text_.upcase(text_.size());
  text_.append(".STR.");
  fixed_ = text_.size();
}

void StreamVarNamer::name(fint kind, bool fraction_form, fint nword, fint *vname) {
  // A kind of 0, or a positive one above the component count, falls through and adds nothing, so
  // the name is just the prefix ending in .STR. and no component ID is looked up.
  if (kind > 0 && is_component(kind)) {
    component(component_id_words(ComponentList::conventional, kind).data(), fraction_form, nword,
              vname);
    return;
  }
  text_.cut(fixed_);
  if (kind < 0) text_.append(quantity_word(kind));
  text_.pack(nword, vname);
}

void StreamVarNamer::component(const fint id[2], bool fraction_form, fint nword, fint *vname) {
  text_.cut(fixed_);
  // A component ID keeps its case.
  text_.append_id(id);
  if (!fraction_form) text_.append(".FLOW");
  text_.pack(nword, vname);
}

void stream_var_name(const fint blkid[2], const fint id[2], fint kind, bool fraction_form,
                     fint nword, fint *vname) {
  StreamVarNamer names(blkid);
  names.stream(id);
  names.name(kind, fraction_form, nword, vname);
}

void name_stream(StreamNamer nam, const fint *desc, const fint blkid[2], fint nword,
                 fint *vnames) {
  StreamVarNamer names(blkid);
  nam(desc, names, nword, vnames);
}

StreamEqnNamer::StreamEqnNamer(const fint blkid[2]) {
  text_.append(CompactId(blkid));
  text_.upcase(text_.size());
  text_.append(".STREQN_");
  fixed_ = text_.size();
}

// Negative kinds take a balance word and valid component numbers go through component(); any other
// kind yields the bare .STREQN_ prefix.
void StreamEqnNamer::name(fint kind, fint nword, fint *ename) {
  if (kind > 0 && is_component(kind)) {
    component(component_id_words(ComponentList::conventional, kind).data(), nword, ename);
    return;
  }
  text_.cut(fixed_);
  if (kind < 0) text_.append(balance_word(kind));
  text_.pack(nword, ename);
}

void StreamEqnNamer::component(const fint id[2], fint nword, fint *ename) {
  text_.cut(fixed_);
  text_.append("COMPBAL_").append_id(id);
  text_.pack(nword, ename);
}

void stream_eqn_name(const fint blkid[2], fint kind, fint nword, fint *ename) {
  StreamEqnNamer(blkid).name(kind, nword, ename);
}

namespace {

// Appends one name to the list ENAMES as append_eqn_name does: WRITE(at)
// writes its words at AT.
template <class Write>
void append_at(fint nword, fint &neq, fint *enames, Write write) {
  // A negative counter would place the name before the start of ENAMES, so nothing is written and
  // the counter stays as it is.
  if (neq < 0) return;
  // The name's words end at word (NEQ + 1) * NWORD.
  const fint next = count_add(neq, 1);
  // With NEQ 2 and NWORD 8, next is 3 and end is 24, so the name fills words 16 to 23, counted
  // from 0. With NWORD 0 or less nothing is written, yet the counter still advances.
  const fint end = nword > 0 ? count_mul(next, nword) : 0;
  if (next == kNoFit || end == kNoFit) {
    neq = kNoFit;
    return;
  }
  if (nword > 0) write(enames + (end - nword));
  neq = next;
}

// Components of ICBAL whose IDs are read through one view at a time.
constexpr std::size_t kIdBatch = 256;

}  // namespace

void append_eqn_name(StreamEqnNamer &names, fint kind, fint nword, fint &neq, fint *enames) {
  append_at(nword, neq, enames, [&](fint *at) { names.name(kind, nword, at); });
}

void append_eqn_name(const fint blkid[2], fint kind, fint nword, fint &neq, fint *enames) {
  StreamEqnNamer names(blkid);
  append_eqn_name(names, kind, nword, neq, enames);
}

void append_mass_balance_names(StreamEqnNamer &names, std::span<const fint> icbal, bool overall,
                               fint nword, fint &neq, fint *enames) {
  // The overall balance comes before the components, the same order as the mass balance rows, so
  // names and equations keep matching numbers.
  if (overall) append_eqn_name(names, eqkind::overall, nword, neq, enames);
  // The IDs of a batch of components are read through one view before any
  // of their names reaches the engine.
  std::array<std::array<fint, 2>, kIdBatch> ids;
  // For 600 components the batches are 256, 256 and 88, which keeps ids a fixed-size array however
  // long ICBAL is.
  for (std::size_t j0 = 0; j0 < icbal.size(); j0 += kIdBatch) {
    const auto batch = icbal.subspan(j0, std::min(kIdBatch, icbal.size() - j0));
    const ComponentIdTable table(ComponentList::conventional);
    {
      // The enclosing braces end the view's lifetime before the loop that builds the names.
      const PlexView v;
      for (std::size_t i = 0; i < batch.size(); ++i)
        if (table.has(batch[i])) ids[i] = table.words(v, batch[i]);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const fint c = batch[i];
      // This must be the same test as in the reading loop: ids[i] was not filled for a component
      // the table lacks. Such a component still gets a name through the general route, so the
      // counter advances for it too.
      if (table.has(c))
        append_at(nword, neq, enames, [&](fint *at) { names.component(ids[i].data(), nword, at); });
      else
        append_eqn_name(names, c, nword, neq, enames);
    }
  }
}

void append_mass_balance_names(const fint blkid[2], std::span<const fint> icbal, bool overall,
                               fint nword, fint &neq, fint *enames) {
  StreamEqnNamer names(blkid);
  append_mass_balance_names(names, icbal, overall, nword, neq, enames);
}

}  // namespace u3
