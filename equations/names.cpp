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

std::string compact_id(const fint id[2]) {
  std::string s;
  for (int w = 0; w < 2; ++w)
    for (char c : unpack4(id[w]))
      if (c != ' ') s.push_back(c);
  return s;
}

bool is_component(fint k) { return k >= 1 && k <= cword(DMS_NCOMP, 1); }

std::string component_id(fint k) {
  if (!is_component(k)) return {};
  return compact_id(component_id_words(ComponentList::conventional, k).data());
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
  t.append(compact_id(blkid)).append(model_infix(item)).append(lname);
  t.upcase_all();
  t.pack(nword, name);
}

void default_name(const fint blkid[2], ModelItem item, fint n, fint nword, fint *name) {
  NameText t;
  t.append(compact_id(blkid)).append(model_infix(item));
  t.append(item == ModelItem::variable ? "DEFVAR_" : "DEFEQN_").append(decimal(n));
  t.upcase_all();
  t.pack(nword, name);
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

void stream_var_name(const fint blkid[2], const fint id[2], fint kind, bool fraction_form,
                     fint nword, fint *vname) {
  NameText t;
  t.append(compact_id(blkid)).append(".").append(compact_id(id));
  t.upcase(t.size());
  t.append(".STR.");
  if (kind > 0) {
    // A component ID keeps its case.
    if (is_component(kind)) {
      t.append(component_id(kind));
      if (!fraction_form) t.append(".FLOW");
    }
  } else {
    t.append(quantity_word(kind));
  }
  t.pack(nword, vname);
}

void stream_eqn_name(const fint blkid[2], fint kind, fint nword, fint *ename) {
  NameText t;
  t.append(compact_id(blkid));
  t.upcase(t.size());
  t.append(".STREQN_");
  if (kind > 0) {
    if (is_component(kind)) t.append("COMPBAL_").append(component_id(kind));
  } else {
    t.append(balance_word(kind));
  }
  t.pack(nword, ename);
}

void append_eqn_name(const fint blkid[2], fint kind, fint nword, fint &neq, fint *enames) {
  if (neq < 0) return;
  // The name's words end at word (NEQ + 1) * NWORD.
  const fint next = count_add(neq, 1);
  const fint end = nword > 0 ? count_mul(next, nword) : 0;
  if (next == kNoFit || end == kNoFit) {
    neq = kNoFit;
    return;
  }
  if (nword > 0) stream_eqn_name(blkid, kind, nword, enames + (end - nword));
  neq = next;
}

void append_mass_balance_names(const fint blkid[2], std::span<const fint> icbal, bool overall,
                               fint nword, fint &neq, fint *enames) {
  if (overall) append_eqn_name(blkid, eqkind::overall, nword, neq, enames);
  for (fint c : icbal) append_eqn_name(blkid, c, nword, neq, enames);
}

}  // namespace u3
