// u3block: one calculation of a heated mixer through the library, from a
// case file: components, feeds, a heat duty and a product.  It builds the
// block's stream descriptors, copies the streams into the EO vector with
// their bounds, scales, types and fixed flags, names every variable and
// balance equation, solves the mixer's balances into the product's
// variables and writes all streams back, the product through the engine's
// flash, then prints what each step produced.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "u3host_problem.hpp"
#include "u3util.h"

namespace {

using Words = std::vector<std::int64_t>;

// Each word takes four characters of the text followed by four blanks. Text past 4 * nword
// characters is cut and short text is padded: "MISSING" in two words becomes "MISS" and "ING ",
// each with four more blanks behind it.
Words packed(const std::string &text, std::size_t nword) {
  Words w(nword);
  for (std::size_t i = 0; i < nword; ++i) {
    char b[8];
    std::memset(b, ' ', 8);
    for (std::size_t k = 0; k < 4 && 4 * i + k < text.size(); ++k) b[k] = text[4 * i + k];
    // Copying bytes keeps the characters in memory order, with no dependence on the machine's byte
    // order.
    std::memcpy(&w[i], b, 8);
  }
  return w;
}

std::string text(const std::int64_t *w, std::int64_t nword) {
  std::string s(static_cast<std::size_t>(4 * nword), ' ');
  U3I2S(&nword, w, s.data(), static_cast<u3_len>(s.size()));
  // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // an empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Flows stay in file order and may name a component more than once; the names are checked only in
// run.
struct Feed {
  std::string id;
  double t = 298.15, p = 101325.0;
  std::vector<std::pair<std::string, double>> flows;
};
struct Info {
  std::string id;
  u3host::StreamClass cls;
  double value;
};
// What the case file said, not yet checked against the component list. An empty subset stands for
// all components.
struct Case {
  std::string block;
  std::vector<u3host::ComponentSpec> components;
  std::vector<std::string> subset;
  std::int64_t form = 0;
  std::vector<Feed> inlets;
  std::vector<std::string> outlets;
  std::vector<Info> info_in;
};

double number(const std::string &s, const std::string &where) {
  try {
    std::size_t n = 0;
    double v = std::stod(s, &n);
    // stod stops at the first character it cannot use, so the length test turns away trailing
    // text: "3.5kg" stops at 3 of 5 characters. That case and stod's own exceptions end in the
    // same error below.
    if (n == s.size()) return v;
  } catch (const std::exception &) {
  }
  throw std::runtime_error(where + ": '" + s + "' is not a number");
}

// Repeated components, inlet, heat-in, work-in and outlet lines accumulate, while a later block,
// subset or form line replaces the earlier one. Lines may come in any order, because component
// names are looked up only after the whole file is read.
Case read_case(const char *path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(std::string("cannot open ") + path);
  Case c;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const std::string where = std::string(path) + ":" + std::to_string(n);
    // Text from '#' on is dropped; without one, find gives npos and the whole line stays. Blank
    // and comment-only lines yield no key but still count, so the line number in an error matches
    // the file.
    std::istringstream ls(line.substr(0, line.find('#')));
    std::string key, v;
    if (!(ls >> key)) continue;
    std::vector<std::string> vals;
    while (ls >> v) vals.push_back(v);
    if (vals.empty()) throw std::runtime_error(where + ": '" + key + "' needs a value");
    if (key == "block") {
      c.block = vals[0];
    } else if (key == "components") {
      for (const auto &s : vals) {
        const auto colon = s.find(':');
        // A token without a colon is taken whole as the first field and leaves the second empty.
        c.components.push_back({s.substr(0, colon), colon == std::string::npos ? "" : s.substr(colon + 1)});
      }
    } else if (key == "subset") {
      c.subset = vals;
    } else if (key == "form") {
      c.form = static_cast<std::int64_t>(number(vals[0], where));
    } else if (key == "inlet") {
      if (vals.size() < 3) throw std::runtime_error(where + ": inlet ID T P ID=flow...");
      Feed f{vals[0], number(vals[1], where), number(vals[2], where), {}};
      // Flows start at the fourth value. An inlet with only ID, T and P is accepted and has zero
      // flow.
      for (std::size_t i = 3; i < vals.size(); ++i) {
        const auto eq = vals[i].find('=');
        if (eq == std::string::npos) throw std::runtime_error(where + ": expected ID=flow");
        f.flows.push_back({vals[i].substr(0, eq), number(vals[i].substr(eq + 1), where)});
      }
      c.inlets.push_back(f);
    } else if (key == "heat-in" || key == "work-in") {
      if (vals.size() != 2) throw std::runtime_error(where + ": " + key + " ID value");
      c.info_in.push_back({vals[0], key == "heat-in" ? u3host::StreamClass::heat : u3host::StreamClass::work,
                           number(vals[1], where)});
    } else if (key == "outlet") {
      c.outlets.push_back(vals[0]);
    } else {
      throw std::runtime_error(where + ": unknown keyword '" + key + "'");
    }
  }
  // Exactly one outlet is required because run fixes nmout at 1 and reads only outlets[0]. Heat
  // and work streams are optional.
  if (c.block.empty() || c.components.empty() || c.inlets.empty() || c.outlets.size() != 1)
    throw std::runtime_error(std::string(path) + ": a case needs a block, components, inlets and one outlet");
  return c;
}

// The result is 1-based, as the library calls expect, so a caller indexing a C++ vector subtracts
// 1. An unknown ID throws, which main reports.
std::int64_t component_index(const Case &c, const std::string &id) {
  for (std::size_t k = 0; k < c.components.size(); ++k)
    if (c.components[k].id == id) return static_cast<std::int64_t>(k + 1);
  throw std::runtime_error("'" + id + "' is not a component of the case");
}

// The IDs lie end to end, two words each, so the ID of stream k (from 0) starts at word 2k. Only
// the first eight characters of a name are kept.
Words ids(const std::vector<std::string> &names) {
  Words w;
  for (const auto &s : names) {
    Words p = packed(s, 2);
    w.insert(w.end(), p.begin(), p.end());
  }
  return w;
}

// The order matters: the streams and block are registered first, the descriptors are built next,
// and the later transfers, names and balances all read those descriptors. Failures are thrown, not
// returned.
int run(const Case &c) {
  // The engine's side: components, streams and the block.
  u3host::set_problem_components(c.components);
  const std::size_t ncomp = c.components.size();
  std::vector<std::string> in_ids, q_ids;
  for (const auto &f : c.inlets) {
    u3host::MaterialState s;
    s.flows.assign(ncomp, 0.0);
    // Repeated entries add up: A=1 A=2 gives a flow of 3 for A. Components not named keep 0.
    for (const auto &[id, v] : f.flows) s.flows[static_cast<std::size_t>(component_index(c, id) - 1)] += v;
    s.t = f.t;
    s.p = f.p;
    u3host::add_material_stream(f.id, s);
    in_ids.push_back(f.id);
  }
  for (const auto &q : c.info_in) {
    u3host::add_info_stream(q.id, q.cls, q.value);
    q_ids.push_back(q.id);
  }
  u3host::MaterialState empty;
  empty.flows.assign(ncomp, 0.0);
  u3host::add_material_stream(c.outlets[0], empty);
  std::vector<std::string> all_in = in_ids;
  all_in.insert(all_in.end(), q_ids.begin(), q_ids.end());
  u3host::add_block(c.block, all_in, c.outlets);

  std::vector<std::int64_t> izsub;
  for (const auto &s : c.subset.empty() ? std::vector<std::string>() : c.subset)
    izsub.push_back(component_index(c, s));
  // Without a subset, all components 1..ncomp take part.
  if (izsub.empty())
    for (std::size_t k = 1; k <= ncomp; ++k) izsub.push_back(static_cast<std::int64_t>(k));
  // Position i in the subset now follows component order, not file order: with components A B C,
  // "subset C A" gives {3, 1}, sorted to {1, 3}, so i = 1 is A. The sums, the product's variables
  // and the equation names all use this order.
  std::sort(izsub.begin(), izsub.end());

  // Set-up and the descriptors.
  const Words missing = packed("MISSING", 2);
  U3_MSIDX_MB_CREATE(missing.data());
  // This must precede the descriptor build, since a build gives each stream the form in force at
  // that time.
  U3_SET_EOFORM(&c.form);
  const std::int64_t nmin = static_cast<std::int64_t>(in_ids.size());
  const std::int64_t nqin = static_cast<std::int64_t>(q_ids.size());
  const std::int64_t nmout = 1, nqout = 0;
  const std::int64_t nsubst = 1, subtype = 1, subpos = 1, nzsub = static_cast<std::int64_t>(izsub.size());
  Words idmin = ids(in_ids), idqin = ids(q_ids), idmout = ids(c.outlets), idqout(2);
  Words blkid = packed(c.block, 2);
  // A descriptor takes 16 words. The extra one in dqin, and the one in dqout although nqout is 0,
  // keep the pointers valid when there are no information streams.
  Words dmin(16 * nmin), dqin(16 * (nqin + 1)), dmout(16), dqout(16);
  std::int64_t ierr = 0;
  // Descriptors without the block ID: the library itself writes the streams
  // back and flashes them (with the ID it would hand them to the engine).
  U3SDESC1(&nmin, &nqin, &nmout, &nqout, &nsubst, &subtype, &nzsub, izsub.data(), idmin.data(),
           idqin.data(), idmout.data(), idqout.data(), dmin.data(), dqin.data(), dmout.data(),
           dqout.data(), &ierr);
  if (ierr != 0) throw std::runtime_error("the descriptors could not be built");

  std::int64_t ny = 0;
  U3SNY(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), dqout.data(), &ny);
  std::printf("Block %s: %zu components, %lld in the subset, stream form %lld, %lld stream variables\n\n",
              c.block.c_str(), ncomp, static_cast<long long>(nzsub),
              static_cast<long long>(U3_GET_EOFORM()), static_cast<long long>(ny));

  // Stream storage into x.
  const std::int64_t lsvec = u3host::lsvec();
  std::vector<double> svmin, svmout(static_cast<std::size_t>(lsvec)), qvin, qvout(1);
  // The feeds' data are laid end to end in the order of in_ids, which is also the order of the
  // descriptors.
  for (const auto &id : in_ids) {
    const Words w = packed(id, 2);
    const auto v = u3host::stream_data(DMS_FISTRM(w.data()));
    svmin.insert(svmin.end(), v.begin(), v.end());
  }
  for (const auto &id : q_ids) {
    const Words w = packed(id, 2);
    qvin.push_back(u3host::stream_data(DMS_FISTRM(w.data()))[0]);
  }
  // This spare value is not counted in nqin; it keeps qvin from being empty when the case has no
  // heat or work stream.
  qvin.push_back(0.0);
  const std::size_t n = static_cast<std::size_t>(ny);
  std::vector<double> x(n), lb(n), ub(n), sbnd(n), scl(n);
  Words vattr(n);
  const double fscl = 1.0, hscl = 1.0e7, pscl = 1.0e5, unused = 0.0;
  const std::int64_t nofix = 0;
  U3SPTX(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), dqout.data(), svmin.data(),
         qvin.data(), svmout.data(), qvout.data(), &nsubst, &subpos, &subtype, &lsvec, &fscl, &hscl, &pscl,
         &unused, &nofix, x.data(), lb.data(), ub.data(), sbnd.data(), vattr.data(), scl.data());

  // Names of the variables and of the balance equations.
  const std::int64_t nword = 12;
  // Every byte is 0x20, a blank, so words that receive no characters are trimmed away by text.
  Words vnames(static_cast<std::size_t>(nword) * n, 0x2020202020202020LL);
  U3SVL(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), dqout.data(), blkid.data(),
        &nword, vnames.data());

  // The mixer: the product carries the sum of the feeds' flows and their
  // enthalpy with the heat duty, at the lowest feed pressure.
  const std::int64_t *dout = dmout.data();
  // The huge starting pressure gives way to the first feed's; read_case has made sure there is at
  // least one.
  double ft = 0, hflow = 0, p = 1e300;
  std::vector<double> fi(static_cast<std::size_t>(nzsub));
  for (std::int64_t k = 0; k < nmin; ++k) {
    const std::int64_t *d = &dmin[static_cast<std::size_t>(16 * k)];
    for (std::int64_t i = 1; i <= nzsub; ++i) fi[static_cast<std::size_t>(i - 1)] += U3_MSTRM_FI(d, x.data(), &i);
    ft += U3_MSTRM_FT(d, x.data());
    // Enthalpy is per mole, so it is weighted by total flow before summing. Feeds of 2 at -100 and
    // 3 at -50 give -350; a duty of 50 makes it -300, and dividing by the flow of 5 gives -60 for
    // the product.
    hflow += U3_MSTRM_FT(d, x.data()) * U3_MSTRM_H(d, x.data());
    p = std::min(p, U3_MSTRM_P(d, x.data()));
  }
  for (std::int64_t k = 0; k < nqin; ++k) hflow += U3_ISTRM_F(&dqin[static_cast<std::size_t>(16 * k)], x.data());
  // The product's component variables: flows, or fractions in the fraction form.
  // In the fraction form the i-th mole fraction follows the total flow,
  // temperature, pressure, enthalpy and molar volume.
  std::int64_t form = 0;
  // The form is read back from the built descriptor, so the positions below match the actual
  // layout of x.
  U3_MSTRM_STRMFORM(dout, &form);
  const bool fraction = form >= 1 && form <= 3;
  for (std::int64_t i = 1; i <= nzsub; ++i) {
    const double f = fi[static_cast<std::size_t>(i - 1)];
    // Positions are 1-based. If the total flow is at 21, the first fraction is at 21 + 4 + 1 = 26,
    // which is x[25].
    const std::int64_t pos = fraction ? U3_MSTRM_KFT(dout) + 4 + i : U3_MSTRM_KFI(dout, &i);
    // A product with no flow gets zero fractions instead of a division by zero. Otherwise a
    // component flow of 2 in a total of 5 gives 0.4.
    x[static_cast<std::size_t>(pos - 1)] = !fraction ? f : ft > 0 ? f / ft : 0.0;
  }
  x[static_cast<std::size_t>(U3_MSTRM_KFT(dout) - 1)] = ft;
  x[static_cast<std::size_t>(U3_MSTRM_KH(dout) - 1)] = ft > 0 ? hflow / ft : 0.0;
  // The product's temperature is not solved here, so the table below shows the value U3SPTX left
  // in x; the flashed one is printed at the end.
  x[static_cast<std::size_t>(U3_MSTRM_KP(dout) - 1)] = p;

  std::printf("%4s  %-32s %14s %12s %12s %10s %5s %5s\n", "pos", "variable", "x", "lower", "upper", "scale",
              "type", "fixed");
  for (std::size_t k = 0; k < n; ++k) {
    std::int64_t type = 0;
    U3VGPT(&vattr[k], &type);
    std::printf("%4zu  %-32s %14.6g %12.4g %12.4g %10.3g %5lld %5s\n", k + 1,
                text(&vnames[k * static_cast<std::size_t>(nword)], nword).c_str(), x[k], lb[k], ub[k], scl[k],
                static_cast<long long>(type), (U3VFXD(&vattr[k]) & 1) ? "yes" : "");
  }

  std::printf("\nBalance equations\n");
  std::int64_t neq = 0;
  const u3_logical lovbal = -1;
  // There is room for one balance per subset component plus the overall mass and energy balances:
  // three components need 5 names of 12 words, 60 in all.
  Words enames(static_cast<std::size_t>(nword * (nzsub + 2)));
  U3SEL(&nmin, &nqin, &nmout, &nqout, blkid.data(), &nzsub, izsub.data(), &lovbal, &nword, &neq, enames.data());
  for (std::int64_t i = 0; i < neq; ++i)
    std::printf("%4lld  %s\n", static_cast<long long>(i + 1), text(&enames[static_cast<std::size_t>(nword * i)], nword).c_str());

  // x back into stream storage; the product is flashed at its pressure and enthalpy.
  const std::int64_t flopt = 0;
  U3SXTP(&nmin, &nqin, &nmout, &nqout, dmin.data(), dqin.data(), dmout.data(), dqout.data(), &nsubst, &subpos,
         &subtype, &lsvec, &flopt, x.data(), svmin.data(), qvin.data(), svmout.data(), qvout.data());
  // The first ncomp values are skipped, counting all components of the case and not just the
  // subset.
  const double *s = svmout.data() + (subpos - 1) + ncomp;  // the product's state
  std::printf("\nProduct %s after the flash: T %.2f K, P %.0f Pa, vapour fraction %.4f, density %.2f kg/m3, MW %.3f\n",
              c.outlets[0].c_str(), s[DMS_SV_T], s[DMS_SV_P], s[DMS_SV_VFRAC], s[DMS_SV_RHO], s[DMS_SV_MW]);

  U3_MSIDX_MB_DESTROY();
  return 0;
}

}  // namespace

// The exit status is 0 on success and 2 for wrong usage or a reported error.
int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: u3block CASE_FILE\n";
    return 2;
  }
  try {
    return run(read_case(argv[1]));
  } catch (const std::exception &e) {
    std::cerr << "u3block: " << e.what() << "\n";
    return 2;
  }
}
