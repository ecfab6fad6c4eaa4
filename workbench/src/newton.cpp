// newton.cpp: Newton's method on the compressed problem.  The Jacobian of the
// free variables and retained equations goes to KLU in compressed columns:
// analysed once, factorised at the first iteration and refactorised (same
// pattern, new values) at the next ones.  Each step is shortened as a whole
// so that no variable moves by more than its step bound, then each variable
// is kept within its bounds.
#include "newton.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <stdexcept>

#include <klu.h>

#include "profile.hpp"
#include "u3util.h"

namespace u3run {
namespace {

// A KLU factorisation and its symbolic analysis, released on every path.
struct Klu {
  klu_common common;
  klu_symbolic *symbolic = nullptr;
  klu_numeric *numeric = nullptr;
  Klu() { klu_defaults(&common); }
  ~Klu() {
    if (numeric) klu_free_numeric(&numeric, &common);
    if (symbolic) klu_free_symbolic(&symbolic, &common);
  }
  Klu(const Klu &) = delete;
  Klu &operator=(const Klu &) = delete;
};

// Compressed columns of the kept entries: AP, AI, and for each kept entry
// its place in AX.
struct Csc {
  std::vector<int> ap, ai;
  std::vector<std::size_t> place;
};

Csc columns(const Compression &c, std::int64_t n) {
  Csc m;
  const std::size_t nz = c.entry.size();
  m.ap.assign(static_cast<std::size_t>(n + 1), 0);
  for (std::size_t k = 0; k < nz; ++k) ++m.ap[static_cast<std::size_t>(c.col[k])];
  std::partial_sum(m.ap.begin(), m.ap.end(), m.ap.begin());
  // Within a column, rows ascending (entries ordered by row first).
  std::vector<std::size_t> order(nz);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return c.row[a] < c.row[b]; });
  std::vector<int> next(m.ap.begin(), m.ap.end() - 1);
  m.ai.assign(nz, 0);
  m.place.assign(nz, 0);
  for (std::size_t k : order) {
    const int p = next[static_cast<std::size_t>(c.col[k] - 1)]++;
    m.ai[static_cast<std::size_t>(p)] = static_cast<int>(c.row[k] - 1);
    m.place[k] = static_cast<std::size_t>(p);
  }
  for (std::int64_t j = 0; j < n; ++j)
    for (int p = m.ap[static_cast<std::size_t>(j)] + 1; p < m.ap[static_cast<std::size_t>(j + 1)]; ++p)
      if (m.ai[static_cast<std::size_t>(p)] == m.ai[static_cast<std::size_t>(p - 1)])
        throw std::runtime_error("the Jacobian's pattern has an entry twice");
  return m;
}

}  // namespace

std::vector<double> equation_weights(std::int64_t neq, const std::vector<std::int64_t> &irow,
                                     const std::vector<std::int64_t> &icol, const std::vector<double> &vjac,
                                     const std::vector<double> &x, const std::vector<double> &scl) {
  std::vector<double> w(static_cast<std::size_t>(neq), 0.0);
  for (std::size_t k = 0; k < irow.size(); ++k) {
    const std::size_t j = static_cast<std::size_t>(icol[k] - 1);
    const double m = std::fabs(vjac[k]) * std::max(std::fabs(x[j]), scl[j]);
    double &r = w[static_cast<std::size_t>(irow[k] - 1)];
    if (std::isfinite(m)) r = std::max(r, m);
  }
  for (double &v : w) v = v > 0 ? 1.0 / v : 1.0;
  return w;
}

std::string norm_text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return "inf";
  if (v < 1e-12) return "<1e-12";
  char b[32];
  std::snprintf(b, sizeof b, "%.1e", v);
  return b;
}

double residual_norm(const Compression &c, const std::vector<double> &f, const std::vector<double> &w) {
  std::vector<double> r(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) r[i] = f[i] * w[i];
  const std::int64_t n = static_cast<std::int64_t>(r.size());
  return library([&] { return U3RMSERR(&n, r.data(), c.eattr.data()); });
}

// False, the failure said in RES, when a residual or a Jacobian value at X,
// the point of iteration IT (0: the start), is not finite, or the residual
// norm NORM is not: a NaN would end the loop as if it had converged.
bool finite(const System &sys, const std::vector<double> &x, const std::vector<double> *f,
            const std::vector<double> *vjac, double norm, std::int64_t it, NewtonResult &res) {
  const std::string where = it == 0 ? "at the start (iteration 0)" : "at iteration " + std::to_string(it);
  std::string why = sys.not_finite(x, f, vjac, where);
  if (why.empty() && std::isfinite(norm)) return true;
  if (why.empty()) why = "the weighted residual norm is " + norm_text(norm) + " " + where + " (the residuals overflow)";
  res.failure = why;
  return false;
}

// What a failure of the system's shape or rank leads to.
constexpr char kCheckHint[] = "; u3run check --report FILE on the case names the equations and variables at fault";

NewtonResult newton(System &sys, const Compression &c, const std::vector<std::int64_t> &irow,
                    const std::vector<std::int64_t> &icol, std::vector<double> &x, const Bounds &b,
                    const NewtonSettings &s, std::ostream &out) {
  NewtonResult res;
  const std::int64_t n = static_cast<std::int64_t>(c.var.size());
  if (static_cast<std::int64_t>(c.eqn.size()) != n) {
    res.failure = "the system to solve is not square: " + std::to_string(c.eqn.size()) + " equations, " +
                  std::to_string(n) + " free variables" + kCheckHint;
    return res;
  }
  std::vector<double> f(static_cast<std::size_t>(c.neqn)), vjac(irow.size());
  sys.residuals(x, f);
  sys.jacobian(x, vjac);
  const std::vector<double> w = equation_weights(c.neqn, irow, icol, vjac, x, b.scl);
  res.norm = residual_norm(c, f, w);
  char line[128];
  out << "Newton's method on " << n << " free variables (tolerance " << norm_text(s.tolerance) << ")\n";
  out << "  iteration  residual  step      clipped\n";
  std::snprintf(line, sizeof line, "  %9d  %-8s  %-8s  %7s\n", 0, norm_text(res.norm).c_str(), "", "");
  out << line;
  if (!finite(sys, x, &f, &vjac, res.norm, 0, res)) return res;
  if (n == 0) {
    res.converged = res.norm <= s.tolerance;
    if (!res.converged) res.failure = "nothing is free, and the residuals are not zero";
    return res;
  }
  const Csc m = columns(c, n);
  Klu klu;
  std::vector<double> ax(c.entry.size()), dx(static_cast<std::size_t>(n));
  klu.symbolic = klu_analyze(static_cast<int>(n), const_cast<int *>(m.ap.data()), const_cast<int *>(m.ai.data()),
                             &klu.common);
  if (!klu.symbolic) {
    res.failure = "KLU could not analyse the Jacobian's pattern";
    return res;
  }
  for (std::int64_t it = 1; res.norm > s.tolerance; ++it) {
    if (it > s.max_iterations) {
      res.failure = "no convergence in " + std::to_string(s.max_iterations) + " iterations (residual norm " +
                    norm_text(res.norm) + ")";
      return res;
    }
    if (it > 1) sys.jacobian(x, vjac);
    if (it > 1 && !finite(sys, x, nullptr, &vjac, 0.0, it - 1, res)) return res;
    for (std::size_t k = 0; k < c.entry.size(); ++k) {
      ax[m.place[k]] = vjac[static_cast<std::size_t>(c.entry[k] - 1)];
      if (!std::isfinite(ax[m.place[k]])) {
        res.failure = "the Jacobian is not finite at iteration " + std::to_string(it);
        return res;
      }
    }
    bool ok = false;
    if (klu.numeric) ok = klu_refactor(const_cast<int *>(m.ap.data()), const_cast<int *>(m.ai.data()), ax.data(),
                                       klu.symbolic, klu.numeric, &klu.common) == 1;
    if (!ok) {
      if (klu.numeric) klu_free_numeric(&klu.numeric, &klu.common);
      klu.numeric = klu_factor(const_cast<int *>(m.ap.data()), const_cast<int *>(m.ai.data()), ax.data(),
                               klu.symbolic, &klu.common);
      ok = klu.numeric != nullptr && klu.common.status == KLU_OK;
    }
    if (!ok) {
      res.failure = "the Jacobian is singular at iteration " + std::to_string(it) + kCheckHint;
      return res;
    }
    for (std::int64_t k = 0; k < n; ++k) dx[static_cast<std::size_t>(k)] = -f[static_cast<std::size_t>(c.eqn[static_cast<std::size_t>(k)] - 1)];
    klu_solve(klu.symbolic, klu.numeric, static_cast<int>(n), 1, dx.data(), &klu.common);
    // The step as a whole within the step bounds, then each variable within
    // its bounds; a variable is clipped when its own bound did either.
    double alpha = 1.0;
    std::vector<char> limited(static_cast<std::size_t>(n), 0);
    for (std::int64_t k = 0; k < n; ++k) {
      const std::size_t j = static_cast<std::size_t>(c.var[static_cast<std::size_t>(k)] - 1);
      const double d = std::fabs(dx[static_cast<std::size_t>(k)]);
      if (d > b.sbnd[j]) {
        alpha = std::min(alpha, b.sbnd[j] / d);
        limited[static_cast<std::size_t>(k)] = 1;
      }
    }
    double step = 0;
    for (std::int64_t k = 0; k < n; ++k) {
      const std::size_t j = static_cast<std::size_t>(c.var[static_cast<std::size_t>(k)] - 1);
      double v = x[j] + alpha * dx[static_cast<std::size_t>(k)];
      if (v < b.lb[j] || v > b.ub[j]) {
        v = std::clamp(v, b.lb[j], b.ub[j]);
        limited[static_cast<std::size_t>(k)] = 1;
      }
      const double d = (v - x[j]) / b.scl[j];
      step += d * d;
      x[j] = v;
    }
    const auto clipped = std::count(limited.begin(), limited.end(), 1);
    sys.residuals(x, f);
    res.norm = residual_norm(c, f, w);
    res.iterations = it;
    std::snprintf(line, sizeof line, "  %9lld  %-8s  %-8s  %7lld\n", static_cast<long long>(it),
                  norm_text(res.norm).c_str(), norm_text(std::sqrt(step)).c_str(), static_cast<long long>(clipped));
    out << line;
    if (!finite(sys, x, &f, nullptr, res.norm, it, res)) return res;
  }
  res.converged = true;
  return res;
}

}  // namespace u3run
