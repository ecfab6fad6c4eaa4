// flash.cpp: the engine's stream flash (FLSH_FLASH), its outcome and work
// lengths, and the same thermodynamics for the set-up API.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "plex.hpp"
#include "problem.hpp"
#include "thermo.hpp"

namespace u3host {

namespace {

struct FlashLog {
  std::int64_t calls = 0;
  FlashCall last;
  std::vector<FlashCall> all;
  int forced = -1;
};

FlashLog &flog() {
  static FlashLog f;
  return f;
}

template <class T>
T value(const T *p) {
  return p != nullptr ? *p : T{};
}

// Work areas of the set-up API's flashes.
struct Work {
  std::vector<double> r;
  std::vector<std::int64_t> i;
  explicit Work(std::size_t n)
      : r(static_cast<std::size_t>(detail::rwork_length(static_cast<std::int64_t>(n)))),
        i(static_cast<std::size_t>(detail::iwork_length(static_cast<std::int64_t>(n)))) {}
};

std::vector<const ComponentData *> checked_components(const std::vector<double> &flows) {
  auto comps = detail::problem_component_data();
  if (comps.empty())
    throw std::invalid_argument("u3host: the problem has no components with data");
  if (flows.size() != comps.size())
    throw std::invalid_argument("u3host: " + std::to_string(flows.size()) + " flows for " +
                                std::to_string(comps.size()) + " components");
  return comps;
}

FlashResult result(const detail::Thermo &th, int status) {
  FlashResult r;
  r.t = th.t();
  r.p = th.p();
  r.vfrac = th.vfrac();
  r.mw = th.mw();
  r.h_mass = r.mw > 0 ? th.h_molar() / r.mw : 0.0;
  r.rho = th.rho();
  r.status = status;
  r.x.assign(th.x(), th.x() + th.ncomp());
  r.y.assign(th.y(), th.y() + th.ncomp());
  return r;
}

// The state words after a flash into stream vector state S (from word
// DMS_SV_FT on): the mass enthalpy when WITH_H, the phase fractions, the
// density and the molecular weight.
void write_state(const detail::Thermo &th, double *s, bool with_h) {
  if (with_h) s[DMS_SV_HMASS] = th.mw() > 0 ? th.h_molar() / th.mw() : 0.0;
  s[DMS_SV_VFRAC] = th.vfrac();
  s[DMS_SV_LFRAC] = 1.0 - th.vfrac();
  s[DMS_SV_RHO] = th.rho();
  s[DMS_SV_MW] = th.mw();
}

}  // namespace

namespace detail {

void reset_flash() { flog() = FlashLog{}; }

void complete_material(double *sub, std::int64_t ncomp) {
  double *s = sub + ncomp;  // the state
  double total = 0;
  for (std::int64_t c = 0; c < ncomp; ++c) total += sub[c];
  s[DMS_SV_FT] = total;
  for (int w = DMS_SV_HMASS; w < DMS_SV_LEN; ++w) s[w] = 0.0;
  s[DMS_SV_SMASS] = DMS_RGLOB[0];  // not computed
  auto comps = problem_component_data();
  if (comps.empty() || static_cast<std::int64_t>(comps.size()) != ncomp) return;
  Work w(comps.size());
  Thermo th(comps, w.r.data(), w.i.data());
  th.feed(sub);
  if (th.tp(s[DMS_SV_T], s[DMS_SV_P]) == kBadSpec) {
    std::ostringstream m;
    m << "the flash refuses " << s[DMS_SV_T] << " K and " << s[DMS_SV_P] << " Pa: its data cover " << kTlow
      << " to " << kThigh << " K, at pressures above 0";
    throw std::invalid_argument(m.str());
  }
  write_state(th, s, true);
}

}  // namespace detail

// Runs FN on the stand-in's thermodynamics fed with FLOWS (one per problem
// component), with work areas of its own.
template <class Fn>
auto with_thermo(const std::vector<double> &flows, Fn fn) {
  auto comps = checked_components(flows);
  Work w(comps.size());
  detail::Thermo th(comps, w.r.data(), w.i.data());
  th.feed(flows.data());
  return fn(th);
}

FlashResult flash_tp(const std::vector<double> &flows, double t, double p) {
  return with_thermo(flows, [&](detail::Thermo &th) { return result(th, th.tp(t, p)); });
}

FlashResult flash_ph(const std::vector<double> &flows, double p, double h_mass, double) {
  return with_thermo(flows, [&](detail::Thermo &th) { return result(th, th.ph(p, h_mass * th.mw())); });
}

FlashResult flash_th(const std::vector<double> &flows, double t, double h_mass, double p_guess) {
  return with_thermo(flows,
                     [&](detail::Thermo &th) { return result(th, th.th(t, h_mass * th.mw(), p_guess)); });
}

namespace {

detail::Phases phases_of(int phase) {
  return phase == 1 ? detail::Phases::vapour
                    : phase == 2 ? detail::Phases::liquid : detail::Phases::equilibrium;
}

double counted_total(const std::vector<double> &flows) {
  double sum = 0;
  for (double f : flows) sum += f > 0 && std::isfinite(f) && f < 1.0e30 ? f : 0.0;
  return sum;
}

}  // namespace

EnthalpySlopes enthalpy_slopes(const std::vector<double> &flows, double t, double p, int phase) {
  return with_thermo(flows, [&](detail::Thermo &th) {
    EnthalpySlopes r;
    th.set_phases(phases_of(phase));
    r.status = th.tp(t, p);
    if (r.status == detail::kBadSpec) return r;
    r.h = th.h_molar();
    r.vfrac = th.vfrac();
    r.dh_dn.assign(flows.size(), 0.0);
    th.enthalpy_slopes(counted_total(flows), r.dh_dn.data(), &r.dh_dt, &r.dh_dp);
    return r;
  });
}

TemperatureSlopes temperature_slopes(const std::vector<double> &flows, double p, double h_molar,
                                     int phase) {
  return with_thermo(flows, [&](detail::Thermo &th) {
    TemperatureSlopes r;
    th.set_phases(phases_of(phase));
    th.set_iteration(200, 1.0e-12);
    r.status = th.t_of_h(p, h_molar);
    if (r.status == detail::kBadSpec) return r;
    r.t = th.t();
    r.vfrac = th.vfrac();
    r.dt_dn.assign(flows.size(), 0.0);
    th.temperature_slopes(counted_total(flows), r.dt_dn.data(), &r.dt_dh, &r.dt_dp);
    return r;
  });
}

double bubble_point(const std::vector<double> &flows, double p) {
  return with_thermo(flows, [&](detail::Thermo &th) { return th.bubble_t(p); });
}

double dew_point(const std::vector<double> &flows, double p) {
  return with_thermo(flows, [&](detail::Thermo &th) { return th.dew_t(p); });
}

void force_flash_status(int status) { flog().forced = status < 0 ? -1 : status; }

std::int64_t flash_calls() { return flog().calls; }

const FlashCall &last_flash() { return flog().last; }

const std::vector<FlashCall> &flash_log() { return flog().all; }

}  // namespace u3host

extern "C" {

void DMS_STRETN(int64_t *lrwork, int64_t *liwork, int64_t *l3, int64_t *l4, int64_t *l5) {
  const int64_t n = DMS_NCOMP[0] > 0 ? DMS_NCOMP[0] : 0;
  if (lrwork) *lrwork = u3host::detail::rwork_length(n);
  if (liwork) *liwork = u3host::detail::iwork_length(n);
  // The engine's other work sizes: the stand-in's flash needs none.
  if (l3) *l3 = 0;
  if (l4) *l4 = 0;
  if (l5) *l5 = 0;
}

// What the flash does by KODE, NPHASE and KPH, what it writes and the
// meaning of ISTAT are told in u3host_problem.hpp.  Every call is recorded
// (last_flash()); a forced status replaces the flash's own.
void FLSH_FLASH(double *svec, const int64_t *nsubst, const int64_t *subpos,
                const int64_t *subtype, const int64_t *flopt, const int64_t *kode,
                const int64_t *nphase, const int64_t *kph, const int64_t *maxit,
                const double *tol, const double *spec1, const double *spec2,
                const double *spec3, const int64_t *kdiag, const int64_t *kdiag2,
                const int64_t *iopt1, const int64_t *iopt2, double *rwork, int64_t *iwork,
                int64_t *istat) {
  using namespace u3host;
  using u3host::value;
  FlashLog &log = flog();
  ++log.calls;
  FlashCall &c = log.last;
  c = FlashCall{};
  c.svec = svec;
  c.kode = value(kode);
  c.nphase = value(nphase);
  c.kph = value(kph);
  c.maxit = value(maxit);
  c.flopt = value(flopt);
  c.tol = value(tol);
  c.spec[0] = value(spec1);
  c.spec[1] = value(spec2);
  c.spec[2] = value(spec3);
  c.kdiag = value(kdiag);
  c.kdiag2 = value(kdiag2);
  c.iopt1 = value(iopt1);
  c.iopt2 = value(iopt2);
  c.nsubst = value(nsubst);
  c.subpos = value(subpos);
  c.subtype = value(subtype);
  c.istat_in = value(istat);

  // The engine's flash may allocate and issue messages at its diagnostic
  // levels (arguments 14 and 15), and so move the plex: under stress it
  // moves here, once every argument has been read.  The stream vector, the
  // work areas and the status word may lie in the plex (a stream's own
  // vector, scratch areas, a bead's words): they are reached again.
  if (detail::plex().stress()) {
    auto &px = detail::plex();
    const auto hs = px.hold(svec), hr = px.hold(rwork), hi = px.hold(iwork), ht = px.hold(istat);
    px.move_under_stress();
    svec = static_cast<double *>(px.reach(hs));
    rwork = static_cast<double *>(px.reach(hr));
    iwork = static_cast<int64_t *>(px.reach(hi));
    istat = static_cast<int64_t *>(px.reach(ht));
  }

  int status = detail::kBadSpec;
  const int64_t n = DMS_NCOMP[0];
  auto comps = detail::problem_component_data();
  if (svec != nullptr && rwork != nullptr && iwork != nullptr && c.subpos >= 1 &&
      !comps.empty() && static_cast<int64_t>(comps.size()) == n) {
    double *sub = svec + (c.subpos - 1);
    detail::Thermo th(comps, rwork, iwork);
    th.feed(sub);
    th.set_phases(c.nphase == 1 ? (c.kph == 2 ? detail::Phases::liquid : detail::Phases::vapour)
                                : detail::Phases::equilibrium);
    th.set_iteration(c.maxit > 0 ? static_cast<int>(std::min<int64_t>(c.maxit, 100000)) : 30,
                     c.tol > 0 && std::isfinite(c.tol) ? c.tol : 1.0e-4);
    // The mass enthalpy is per unit of the stream's mean molecular weight;
    // a stream without flow has none, and its enthalpy per unit mass is
    // then its molar enthalpy (a mean molecular weight of 1).
    bool flowing = false;
    for (int64_t k = 0; k < n; ++k) flowing = flowing || (sub[k] > 0 && sub[k] < 1.0e30);
    double *s = sub + n;  // the state
    const double h_spec = s[DMS_SV_HMASS] * (flowing ? th.mw() : 1.0);
    switch (c.kode) {
      case 1: status = th.ph(c.spec[0], h_spec); break;
      case 2: status = th.tp(c.spec[0], c.spec[1]); break;
      case 4: status = th.th(c.spec[0], h_spec, c.spec[2]); break;
      default: break;
    }
    if (status != detail::kBadSpec) {
      s[DMS_SV_T] = th.t();
      s[DMS_SV_P] = th.p();
      // Given a stream without flow, the mass enthalpy is rewritten on the
      // basis of the molecular weight written with it.
      write_state(th, s, c.kode == 2 || !flowing);
    }
  }
  if (log.forced >= 0) status = log.forced;
  c.istat = status;
  if (istat) *istat = status;
  log.all.push_back(c);
}

int64_t FLSH_FLSTAT(const int64_t *, const int64_t *istat) { return istat ? *istat : 0; }

}  // extern "C"
