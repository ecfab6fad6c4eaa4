// services.cpp: the property services that u3run offers its models
// (u3run_model.h): molar enthalpy at T and P, and its inverse, by the engine
// stand-in's thermodynamics over the block's components.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine.hpp"
#include "u3host_problem.hpp"
#include "u3run_model.h"

namespace u3run {
namespace {

std::vector<std::int64_t> &block_components() {
  static std::vector<std::int64_t> izsub;
  return izsub;
}

// The problem's flows from the block's, or empty for unusable amounts.
std::vector<double> full_flows(std::int64_t nz, const double flows[]) {
  const auto &iz = block_components();
  if (nz != static_cast<std::int64_t>(iz.size()) || iz.empty()) return {};
  std::size_t ncomp = 0;
  for (auto i : iz) ncomp = std::max(ncomp, static_cast<std::size_t>(i));
  std::vector<double> f(ncomp, 0.0);
  double total = 0;
  for (std::size_t k = 0; k < iz.size(); ++k) {
    if (!(flows[k] >= 0) || !std::isfinite(flows[k])) return {};
    f[static_cast<std::size_t>(iz[k] - 1)] = flows[k];
    total += flows[k];
  }
  if (!(total > 0)) return {};
  return f;
}

double molar_h(const u3host::FlashResult &r) { return r.h_mass * r.mw; }

std::vector<const u3host::ComponentData *> service_data() { return u3host::problem_components(); }

// The problem's slopes S by component, into OUT in the order of the block's.
void block_slopes(const std::vector<double> &s, double out[]) {
  const auto &iz = block_components();
  for (std::size_t k = 0; k < iz.size(); ++k) out[k] = s[static_cast<std::size_t>(iz[k] - 1)];
}

}  // namespace

void set_service_components(const std::vector<std::int64_t> &izsub) { block_components() = izsub; }

}  // namespace u3run

extern "C" {

void u3run_molar_enthalpy(const int64_t *nz, const double flows[], const double *t, const double *p,
                          double *h, int64_t *ierr) {
  *h = 0;
  const auto f = u3run::full_flows(*nz, flows);
  if (f.empty() || !(*t > 0) || !(*p > 0)) {
    *ierr = 1;
    return;
  }
  try {
    // The problem may carry more components than the block: pad with zeros.
    std::vector<double> all(f);
    all.resize(static_cast<std::size_t>(u3host::lsvec() - 12), 0.0);
    const auto r = u3host::flash_tp(all, *t, *p);
    // Status 3: the flash refuses the state, which lies beyond its data.
    *h = r.status == 3 ? 0.0 : u3run::molar_h(r);
    *ierr = r.status == 0 ? 0 : r.status == 3 ? 1 : 2;
  } catch (const std::exception &) {
    *ierr = 1;
  }
}

void u3run_temperature(const int64_t *nz, const double flows[], const double *p, const double *h,
                       double *t, double *vfrac, int64_t *ierr) {
  // The equilibrium's temperature of u3run_temperature_d, without the
  // derivatives: to full accuracy in every region, a pure component boiling
  // between its bubble and dew enthalpies included.
  if (*nz <= 0 || *nz != static_cast<std::int64_t>(u3run::block_components().size())) {
    *t = *vfrac = 0;
    *ierr = 1;
    return;
  }
  std::vector<double> dtdn(static_cast<std::size_t>(*nz));
  double dtdh = 0, dtdp = 0;
  const std::int64_t phase = U3RUN_PHASE_EQUILIBRIUM;
  u3run_temperature_d(nz, flows, p, h, &phase, t, vfrac, &dtdh, &dtdp, dtdn.data(), ierr);
}

void u3run_molar_enthalpy_d(const int64_t *nz, const double flows[], const double *t,
                            const double *p, const int64_t *phase, double *h, double *dhdt,
                            double *dhdp, double dhdn[], double *vfrac, int64_t *ierr) {
  const std::int64_t n = *nz > 0 ? *nz : 0;
  *h = *dhdt = *dhdp = *vfrac = 0;
  std::fill_n(dhdn, n, 0.0);
  const auto f = u3run::full_flows(*nz, flows);
  if (f.empty() || !(*t > 0) || !(*p > 0) || *phase < 0 || *phase > 2) {
    *ierr = 1;
    return;
  }
  try {
    std::vector<double> all(f);
    all.resize(static_cast<std::size_t>(u3host::lsvec() - 12), 0.0);
    const auto r = u3host::enthalpy_slopes(all, *t, *p, static_cast<int>(*phase));
    if (r.status == 3) {
      *ierr = 1;
      return;
    }
    *h = r.h;
    *dhdt = r.dh_dt;
    *dhdp = r.dh_dp;
    *vfrac = r.vfrac;
    u3run::block_slopes(r.dh_dn, dhdn);
    *ierr = r.status == 0 ? 0 : 2;
  } catch (const std::exception &) {
    *ierr = 1;
  }
}

void u3run_temperature_d(const int64_t *nz, const double flows[], const double *p,
                         const double *h, const int64_t *phase, double *t, double *vfrac,
                         double *dtdh, double *dtdp, double dtdn[], int64_t *ierr) {
  const std::int64_t n = *nz > 0 ? *nz : 0;
  *t = *vfrac = *dtdh = *dtdp = 0;
  std::fill_n(dtdn, n, 0.0);
  const auto f = u3run::full_flows(*nz, flows);
  if (f.empty() || !(*p > 0) || !std::isfinite(*h) || *phase < 0 || *phase > 2) {
    *ierr = 1;
    return;
  }
  try {
    std::vector<double> all(f);
    all.resize(static_cast<std::size_t>(u3host::lsvec() - 12), 0.0);
    const auto r = u3host::temperature_slopes(all, *p, *h, static_cast<int>(*phase));
    if (r.status == 3) {
      *ierr = 1;
      return;
    }
    *t = r.t;
    *vfrac = r.vfrac;
    *dtdh = r.dt_dh;
    *dtdp = r.dt_dp;
    u3run::block_slopes(r.dt_dn, dtdn);
    *ierr = r.status == 0 ? 0 : 2;
  } catch (const std::exception &) {
    *ierr = 1;
  }
}

void u3run_vapour_pressure(const int64_t *nz, const double *t, double psat[], double dpsatdt[],
                           int64_t *ierr) {
  const auto &iz = u3run::block_components();
  const std::int64_t n = *nz > 0 ? *nz : 0;
  std::fill_n(psat, n, 0.0);
  std::fill_n(dpsatdt, n, 0.0);
  const auto data = u3run::service_data();
  if (n != static_cast<std::int64_t>(iz.size()) || iz.empty() || data.empty() ||
      !(*t >= 10.0 && *t <= 5000.0)) {
    *ierr = 1;
    return;
  }
  *ierr = 0;
  for (std::size_t k = 0; k < iz.size(); ++k) {
    const u3host::ComponentData &c = *data[static_cast<std::size_t>(iz[k] - 1)];
    psat[k] = c.psat(*t);
    dpsatdt[k] = psat[k] * c.dlnpsat_dt(*t);
    if (c.below_antoine(*t)) *ierr = 2;
  }
}

}  // extern "C"
