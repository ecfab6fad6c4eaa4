// stream_table.cpp: the stream table, one column per material stream.
#include "stream_table.hpp"

#include <cstdio>
#include <vector>

#include "u3host.h"

namespace u3run {

// Lays the plant's stream vectors out sideways: it first gathers a column for each inlet and then
// each outlet, pointing into the plant's own arrays, and then prints one property per row across
// them. Heat and work streams have a single value, so they follow as a list of their own when
// there are any.
std::string stream_table(const Case &c, const Plant &p) {
  struct Column {
    std::string id, side;
    const double *sv;
  };
  std::vector<Column> cols;
  for (std::size_t k = 0; k < p.min.size(); ++k)
    cols.push_back({p.min[k], "in", &p.svmin[k * static_cast<std::size_t>(p.lsvec)]});
  for (std::size_t k = 0; k < p.mout.size(); ++k)
    cols.push_back({p.mout[k], "out", &p.svmout[k * static_cast<std::size_t>(p.lsvec)]});
  std::string s;
  char b[64];
  auto row = [&](const char *label, auto value) {
    // The helpers share the buffer b: the label must be in s before value(col) runs, since num and
    // text overwrite b. Both pad a cell to a space and 17 characters, which keeps the columns
    // aligned.
    std::snprintf(b, sizeof b, "  %-24s", label);
    s += b;
    for (const auto &col : cols) s += value(col);
    s += "\n";
  };
  auto num = [&](double v) {
    std::snprintf(b, sizeof b, " %17.10g", v);
    return std::string(b);
  };
  auto text = [&](const std::string &t) {
    std::snprintf(b, sizeof b, " %17s", t.c_str());
    return std::string(b);
  };
  // The n component flows lead each vector, so the state's offsets count from n.
  const std::size_t n = static_cast<std::size_t>(p.ncomp);
  s += "Streams\n";
  row("", [&](const Column &col) { return text(col.id); });
  row("", [&](const Column &col) { return text(col.side); });
  row("temperature, K", [&](const Column &col) { return num(col.sv[n + DMS_SV_T]); });
  row("pressure, Pa", [&](const Column &col) { return num(col.sv[n + DMS_SV_P]); });
  row("vapour fraction", [&](const Column &col) { return num(col.sv[n + DMS_SV_VFRAC]); });
  row("total flow, kmol/s", [&](const Column &col) { return num(col.sv[n + DMS_SV_FT]); });
  for (std::size_t i = 0; i < n; ++i) {
    const std::string label = "  " + c.components[i].id;
    row(label.c_str(), [&](const Column &col) { return num(col.sv[i]); });
  }
  row("enthalpy, J/kmol",
      [&](const Column &col) { return num(col.sv[n + DMS_SV_HMASS] * col.sv[n + DMS_SV_MW]); });
  if (!p.qin.empty() || !p.qout.empty()) {
    s += "Information streams\n";
    auto info = [&](const std::vector<std::string> &ids, const std::vector<double> &qv,
                    const char *side) {
      for (std::size_t k = 0; k < ids.size(); ++k) {
        // An id that the case's list does not hold is shown as heat.
        bool work = false;
        for (const auto &q : c.info)
          if (q.id == ids[k]) work = q.work;
        std::snprintf(b, sizeof b, "  %-8s %-4s %-3s %17.10g W\n", ids[k].c_str(),
                      work ? "work" : "heat", side, qv[k]);
        s += b;
      }
    };
    info(p.qin, p.qvin, "in");
    info(p.qout, p.qvout, "out");
  }
  return s;
}

}  // namespace u3run
