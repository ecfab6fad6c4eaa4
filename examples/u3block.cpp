// u3block: reads a block from a case file, builds its stream descriptors
// through the library and prints positions, descriptor words and the names
// of its stream variables and balance equations.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "u3host.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;

Words packed(const std::string &text, std::size_t nword) {
  Words w(nword);
  for (std::size_t i = 0; i < nword; ++i) {
    char b[8];
    std::memset(b, ' ', 8);
    for (std::size_t k = 0; k < 4 && 4 * i + k < text.size(); ++k) b[k] = text[4 * i + k];
    std::memcpy(&w[i], b, 8);
  }
  return w;
}

std::string text(const std::int64_t *w, std::int64_t nword) {
  std::string s(static_cast<std::size_t>(4 * nword), ' ');
  U3I2S(&nword, w, s.data(), static_cast<u3_len>(s.size()));
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

struct Case {
  std::string block;
  std::vector<std::string> components, subset;
  std::int64_t form = 0;
  std::vector<std::string> inlets, heat_in, work_in, outlets, heat_out, work_out;
};

bool read_case(const char *path, Case &c) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "u3block: cannot open " << path << "\n";
    return false;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    line = line.substr(0, line.find('#'));
    std::istringstream ls(line);
    std::string key, v;
    if (!(ls >> key)) continue;
    std::vector<std::string> vals;
    while (ls >> v) vals.push_back(v);
    auto one = [&]() -> std::string { return vals.empty() ? std::string() : vals[0]; };
    if (key == "block") c.block = one();
    else if (key == "components") c.components = vals;
    else if (key == "subset") c.subset = vals;
    else if (key == "form") c.form = std::stoll(one().empty() ? "0" : one());
    else if (key == "inlet") c.inlets.push_back(one());
    else if (key == "heat-in") c.heat_in.push_back(one());
    else if (key == "work-in") c.work_in.push_back(one());
    else if (key == "outlet") c.outlets.push_back(one());
    else if (key == "heat-out") c.heat_out.push_back(one());
    else if (key == "work-out") c.work_out.push_back(one());
    else {
      std::cerr << path << ":" << n << ": unknown keyword '" << key << "'\n";
      return false;
    }
  }
  if (c.block.empty() || c.components.empty()) {
    std::cerr << path << ": a case needs a block and its components\n";
    return false;
  }
  return true;
}

Words ids(const std::vector<std::string> &names) {
  Words w;
  for (const auto &s : names) {
    Words p = packed(s, 2);
    w.insert(w.end(), p.begin(), p.end());
  }
  return w;
}

}  // namespace

int main(int argc, char **argv) {
  Case c;
  if (argc != 2 || !read_case(argv[1], c)) {
    if (argc != 2) std::cerr << "usage: u3block CASE_FILE\n";
    return 2;
  }

  u3host::set_components(c.components);
  std::vector<std::int64_t> izsub;
  for (const auto &s : c.subset.empty() ? c.components : c.subset) {
    std::size_t k = 0;
    while (k < c.components.size() && c.components[k] != s) ++k;
    if (k == c.components.size()) {
      std::cerr << "u3block: subset component " << s << " is not a component\n";
      return 2;
    }
    izsub.push_back(static_cast<std::int64_t>(k + 1));
  }

  const Words missing = packed("MISSING", 2);
  U3_MSIDX_MB_CREATE(missing.data());
  U3_SET_EOFORM(&c.form);

  std::vector<std::string> qin = c.heat_in, qout = c.heat_out;
  qin.insert(qin.end(), c.work_in.begin(), c.work_in.end());
  qout.insert(qout.end(), c.work_out.begin(), c.work_out.end());
  const std::int64_t nmin = static_cast<std::int64_t>(c.inlets.size());
  const std::int64_t nqin = static_cast<std::int64_t>(qin.size());
  const std::int64_t nmout = static_cast<std::int64_t>(c.outlets.size());
  const std::int64_t nqout = static_cast<std::int64_t>(qout.size());
  const std::int64_t nsubst = 1, subtype = 1, nzsub = static_cast<std::int64_t>(izsub.size());
  Words idmin = ids(c.inlets), idqin = ids(qin), idmout = ids(c.outlets), idqout = ids(qout);
  Words blkid = packed(c.block, 2);
  Words dmin(16 * (nmin + 1)), dqin(16 * (nqin + 1)), dmout(16 * (nmout + 1)), dqout(16 * (nqout + 1));
  std::int64_t ierr = 0;
  U3SDESC2(&nmin, &nqin, &nmout, &nqout, &nsubst, &subtype, &nzsub, izsub.data(), idmin.data(),
           idqin.data(), idmout.data(), idqout.data(), blkid.data(), dmin.data(), dqin.data(),
           dmout.data(), dqout.data(), &ierr);
  if (ierr != 0) {
    std::cerr << "u3block: the descriptors could not be built (IERR " << ierr << ")\n";
    return 1;
  }

  const std::int64_t nword = 12;
  std::printf("Block %s, %zu components, %lld in the subset, stream form %lld\n\n", c.block.c_str(),
              c.components.size(), static_cast<long long>(nzsub),
              static_cast<long long>(U3_GET_EOFORM()));
  std::printf("%-10s %-8s %4s %4s %4s %-8s %4s %4s %4s %6s %-8s %4s\n", "stream", "kind", "KF",
              "NY", "NCF", "ID", "KPH", "KODE", "NZC", "IMSIDX", "BLKID", "FORM");

  struct Var {
    std::int64_t pos;
    std::string name;
  };
  std::vector<Var> vars;
  auto material = [&](const char *kind, const std::vector<std::string> &names, const Words &d) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::int64_t *w = &d[16 * k];
      std::int64_t ny = 0;
      U3_MSTRM_NY(w, &ny);
      std::printf("%-10s %-8s %4lld %4lld %4lld %-8s %4lld %4lld %4lld %6lld %-8s %4lld\n",
                  names[k].c_str(), kind, static_cast<long long>(w[0]), static_cast<long long>(ny),
                  static_cast<long long>(w[1]), text(&w[2], 2).c_str(), static_cast<long long>(w[4]),
                  static_cast<long long>(w[5]), static_cast<long long>(w[6]),
                  static_cast<long long>(w[7]), text(&w[8], 2).c_str(),
                  static_cast<long long>(w[10]));
      // The layout of the stream's variables in its form.
      const bool fraction = w[10] >= 1 && w[10] <= 3;
      std::vector<std::int64_t> kinds;
      if (fraction) kinds = {-1, -6, -3, -2, -7};
      for (std::int64_t i : izsub) kinds.push_back(i);
      if (!fraction) kinds.insert(kinds.end(), {-1, -2, -3});
      for (std::size_t i = 0; i < kinds.size(); ++i) {
        Words name(nword);
        U3SVID(blkid.data(), &w[2], &kinds[i], &nword, name.data());
        std::string s = text(name.data(), nword);
        if (fraction && kinds[i] > 0) s = s.substr(0, s.rfind(".FLOW"));
        vars.push_back({w[0] + static_cast<std::int64_t>(i), s});
      }
    }
  };
  auto info = [&](const char *kind, std::int64_t q, const std::vector<std::string> &names,
                  const Words &d) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::int64_t *w = &d[16 * k];
      std::printf("%-10s %-8s %4lld %4d %4s %-8s %4s %4s %4s %6s %-8s\n", names[k].c_str(), kind,
                  static_cast<long long>(w[0]), 1, "", text(&w[1], 2).c_str(), "", "", "", "",
                  text(&w[3], 2).c_str());
      Words name(nword);
      U3SVID(blkid.data(), &w[1], &q, &nword, name.data());
      vars.push_back({w[0], text(name.data(), nword)});
    }
  };
  material("inlet", c.inlets, dmin);
  for (std::size_t k = 0; k < qin.size(); ++k)
    info(k < c.heat_in.size() ? "heat-in" : "work-in", k < c.heat_in.size() ? -4 : -5,
         {qin[k]}, Words(dqin.begin() + 16 * k, dqin.end()));
  material("outlet", c.outlets, dmout);
  for (std::size_t k = 0; k < qout.size(); ++k)
    info(k < c.heat_out.size() ? "heat-out" : "work-out", k < c.heat_out.size() ? -4 : -5,
         {qout[k]}, Words(dqout.begin() + 16 * k, dqout.end()));

  std::printf("\nStream variables\n");
  for (const auto &v : vars) std::printf("%4lld  %s\n", static_cast<long long>(v.pos), v.name.c_str());

  std::printf("\nBalance equations\n");
  std::int64_t neq = 0;
  const std::int64_t ncbal = nzsub;
  const u3_logical lovbal = -1;
  Words enames(static_cast<std::size_t>(nword * (ncbal + 2)));
  U3SEL(&nmin, &nqin, &nmout, &nqout, blkid.data(), &ncbal, izsub.data(), &lovbal, &nword, &neq,
        enames.data());
  for (std::int64_t i = 0; i < neq; ++i)
    std::printf("%4lld  %s\n", static_cast<long long>(i + 1), text(&enames[nword * i], nword).c_str());

  U3_MSIDX_MB_DESTROY();
  return 0;
}
