// names.cpp: assembly of generated variable and equation names.
#include "names.hpp"

#include <algorithm>

#include "component_id.hpp"
#include "count.hpp"

namespace u3 {

void NameText::upcase(std::size_t n) {
  n = std::min(n, kNameText);
  if (n > 0) DMS_STRUPR(buf_.data(), static_cast<fint>(n));
}

void NameText::pack(fint nword, fint *out) {
  if (nword <= 0) return;
  IU_STR2I4(buf_.data(), out, &nword, static_cast<fint>(kNameText));
}

bool is_component(fint k) { return k >= 1 && k <= cword(DMS_NCOMP, 1); }

CompactId component_id(fint k) {
  if (!is_component(k)) return {};
  return CompactId(component_id_words(ComponentList::conventional, k).data());
}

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

void StreamVarNamer::stream(const fint id[2]) {
  text_.cut(0);
  text_.append(block_).append(".").append(CompactId(id));
  text_.upcase(text_.size());
  text_.append(".STR.");
  fixed_ = text_.size();
}

void StreamVarNamer::name(fint kind, bool fraction_form, fint nword, fint *vname) {
  text_.cut(fixed_);
  if (kind > 0) {
    // A component ID keeps its case.
    if (is_component(kind)) {
      text_.append(CompactId(component_id_words(ComponentList::conventional, kind).data()));
      if (!fraction_form) text_.append(".FLOW");
    }
  } else {
    text_.append(quantity_word(kind));
  }
  text_.pack(nword, vname);
}

void stream_var_name(const fint blkid[2], const fint id[2], fint kind, bool fraction_form,
                     fint nword, fint *vname) {
  StreamVarNamer names(blkid);
  names.stream(id);
  names.name(kind, fraction_form, nword, vname);
}

StreamEqnNamer::StreamEqnNamer(const fint blkid[2]) {
  text_.append(CompactId(blkid));
  text_.upcase(text_.size());
  text_.append(".STREQN_");
  fixed_ = text_.size();
}

void StreamEqnNamer::name(fint kind, fint nword, fint *ename) {
  text_.cut(fixed_);
  if (kind > 0) {
    if (is_component(kind)) text_.append("COMPBAL_").append(component_id(kind));
  } else {
    text_.append(balance_word(kind));
  }
  text_.pack(nword, ename);
}

void stream_eqn_name(const fint blkid[2], fint kind, fint nword, fint *ename) {
  StreamEqnNamer(blkid).name(kind, nword, ename);
}

void append_eqn_name(StreamEqnNamer &names, fint kind, fint nword, fint &neq, fint *enames) {
  if (neq < 0) return;
  // The name's words end at word (NEQ + 1) * NWORD.
  const fint next = count_add(neq, 1);
  const fint end = nword > 0 ? count_mul(next, nword) : 0;
  if (next == kNoFit || end == kNoFit) {
    neq = kNoFit;
    return;
  }
  if (nword > 0) names.name(kind, nword, enames + (end - nword));
  neq = next;
}

void append_eqn_name(const fint blkid[2], fint kind, fint nword, fint &neq, fint *enames) {
  StreamEqnNamer names(blkid);
  append_eqn_name(names, kind, nword, neq, enames);
}

void append_mass_balance_names(StreamEqnNamer &names, std::span<const fint> icbal, bool overall,
                               fint nword, fint &neq, fint *enames) {
  if (overall) append_eqn_name(names, eqkind::overall, nword, neq, enames);
  for (fint c : icbal) append_eqn_name(names, c, nword, neq, enames);
}

void append_mass_balance_names(const fint blkid[2], std::span<const fint> icbal, bool overall,
                               fint nword, fint &neq, fint *enames) {
  StreamEqnNamer names(blkid);
  append_mass_balance_names(names, icbal, overall, nword, neq, enames);
}

}  // namespace u3
