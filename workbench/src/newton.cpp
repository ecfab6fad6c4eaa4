// newton.cpp: Newton's method on the compressed problem.  The Jacobian of the
// free variables and retained equations goes to KLU in compressed columns:
// analysed once, factorised at the first iteration and refactorised (same
// pattern, new values) at the next ones.  Each step is shortened as a whole
// to a trust region, the step bounds times a radius that the ratio of the
// actual to the predicted reduction of the residual norm widens or shrinks
// (or, strictly, to the step bounds themselves), then each variable is kept
// within its bounds.
#include "newton.hpp"

#include <suitesparse/klu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "internal.hpp"
#include "profile.hpp"
#include "u3util.h"

namespace u3run {
namespace {

// A KLU factorisation (its 64-bit routines) and its symbolic analysis, released on every path.
struct Klu {
  klu_l_common common;
  klu_l_symbolic *symbolic = nullptr;
  klu_l_numeric *numeric = nullptr;
  Klu() { klu_l_defaults(&common); }
  ~Klu() {
    if (numeric) klu_l_free_numeric(&numeric, &common);
    if (symbolic) klu_l_free_symbolic(&symbolic, &common);
  }
  Klu(const Klu &) = delete;
  Klu &operator=(const Klu &) = delete;
};

// The kept entries in compressed columns (the analysis module's compression: rows ascending
// within a column), and for each kept entry its place in them.
struct Csc {
  detail::Compressed m;
  std::vector<std::size_t> place;
  std::int64_t *ap() { return m.ptr.data(); }
  std::int64_t *ai() { return m.idx.data(); }
};

Csc columns(const Compression &c, std::int64_t n) {
  Csc m;
  m.m = detail::compress(Entries{n, n, c.row, c.col, {}}, false, "the Jacobian's pattern");
  const std::size_t nz = c.entry.size();
  if (m.m.idx.size() != nz) throw std::runtime_error("the Jacobian's pattern has an entry twice");
  m.place.assign(nz, 0);
  for (std::size_t k = 0; k < nz; ++k) {
    const auto j = static_cast<std::size_t>(c.col[k] - 1);
    const auto first = m.m.idx.begin() + m.m.ptr[j], last = m.m.idx.begin() + m.m.ptr[j + 1];
    m.place[k] =
        static_cast<std::size_t>(std::lower_bound(first, last, c.row[k] - 1) - m.m.idx.begin());
  }
  return m;
}

}  // namespace

std::vector<double> equation_weights(std::int64_t neq, const std::vector<std::int64_t> &irow,
                                     const std::vector<std::int64_t> &icol,
                                     const std::vector<double> &vjac, const std::vector<double> &x,
                                     const std::vector<double> &scl) {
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

double residual_norm(const Compression &c, const std::vector<double> &f,
                     const std::vector<double> &w) {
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
  const std::string where =
      it == 0 ? "at the start (iteration 0)" : "at iteration " + std::to_string(it);
  std::string why = sys.not_finite(x, f, vjac, where);
  if (why.empty() && std::isfinite(norm)) return true;
  if (why.empty())
    why = "the weighted residual norm is " + norm_text(norm) + " " + where +
          " (the residuals overflow)";
  res.failure = why;
  res.stop = "not_finite";
  return false;
}

// What a failure of the system's shape or rank leads to.
constexpr char kCheckHint[] =
    "; u3run check --report FILE on the case names the equations and variables at fault";

NewtonResult newton(System &sys, const Compression &c, const std::vector<std::int64_t> &irow,
                    const std::vector<std::int64_t> &icol, std::vector<double> &x, const Bounds &b,
                    const NewtonSettings &s, std::ostream &out) {
  NewtonResult res;
  const std::int64_t n = static_cast<std::int64_t>(c.var.size());
  if (static_cast<std::int64_t>(c.eqn.size()) != n) {
    res.failure = "the system to solve is not square: " + std::to_string(c.eqn.size()) +
                  " equations, " + std::to_string(n) + " free variables" + kCheckHint;
    res.stop = "not_square";
    return res;
  }
  std::vector<double> f(static_cast<std::size_t>(c.neqn)), vjac(irow.size());
  sys.residuals(x, f);
  sys.jacobian(x, vjac);
  const std::vector<double> w = equation_weights(c.neqn, irow, icol, vjac, x, b.scl);
  res.norm = residual_norm(c, f, w);
  char line[128];
  out << "Newton's method on " << n << " free variables (tolerance " << norm_text(s.tolerance)
      << (s.strict ? "; every step within the step bounds)\n"
                   : "; a trust region from the step bounds)\n");
  out << "  iteration  residual  step      " << (s.strict ? "          " : "region    ")
      << "limited by\n";
  std::snprintf(line, sizeof line, "  %9d  %s\n", 0, norm_text(res.norm).c_str());
  out << line;
  if (s.log) {
    Iteration start;
    start.norm = res.norm;
    start.trial = start.step = start.radius = std::numeric_limits<double>::quiet_NaN();
    s.log->push_back(start);
  }
  if (!finite(sys, x, &f, &vjac, res.norm, 0, res)) return res;
  if (n == 0) {
    res.converged = res.norm <= s.tolerance;
    res.stop = res.converged ? "converged" : "nothing_free";
    if (!res.converged) res.failure = "nothing is free, and the residuals are not zero";
    return res;
  }
  Csc m = columns(c, n);
  Klu klu;
  std::vector<double> ax(c.entry.size()), dx(static_cast<std::size_t>(n));
  klu.symbolic = klu_l_analyze(n, m.ap(), m.ai(), &klu.common);
  if (!klu.symbolic) {
    res.failure = "KLU could not analyse the Jacobian's pattern";
    res.stop = "analysis_failed";
    return res;
  }
  // The region's radius, in units of the step bounds; the norm and the
  // residuals at the trial point; the limiting variable's name.
  double radius = 1.0;
  bool fresh = true;  // x is new: its Jacobian is to be factorised and the Newton step found
  std::vector<double> xt(x), ft(f), fl(f), p(static_cast<std::size_t>(n));
  auto name = [&](std::int64_t k) {
    const std::size_t j = static_cast<std::size_t>(c.var[static_cast<std::size_t>(k)] - 1);
    return j < b.names.size() ? b.names[j] : "variable " + std::to_string(j + 1);
  };
  std::vector<double> norms{res.norm};  // after each iteration, for a solve that stalls
  bool held_to_bounds = false;          // the last step was shortened to the step bounds
  for (std::int64_t it = 1; res.norm > s.tolerance; ++it) {
    if (it > s.max_iterations) {
      res.failure = "no convergence in " + std::to_string(s.max_iterations) +
                    " iterations (residual norm " + norm_text(res.norm) + ")";
      res.stop = "max_iterations";
      // Ten iterations that did not halve the norm: say what that suggests.
      if (s.strict && held_to_bounds)
        res.failure +=
            "; the last step was held to the step bounds (options.step_bounds = \"strict\")";
      else if (norms.size() > 10 && res.norm > 0.5 * norms[norms.size() - 11])
        res.failure +=
            "; it has stalled (" + norm_text(norms[norms.size() - 11]) +
            " ten iterations before): the equations may have no solution near this point, or their "
            "derivatives are wrong" +
            kCheckHint;
      return res;
    }
    if (fresh) {
      if (it > 1) sys.jacobian(x, vjac);
      if (it > 1 && !finite(sys, x, nullptr, &vjac, 0.0, it - 1, res)) return res;
      for (std::size_t k = 0; k < c.entry.size(); ++k) {
        ax[m.place[k]] = vjac[static_cast<std::size_t>(c.entry[k] - 1)];
        if (!std::isfinite(ax[m.place[k]])) {
          res.failure = "the Jacobian is not finite at iteration " + std::to_string(it);
          res.stop = "not_finite";
          return res;
        }
      }
      bool ok = false;
      if (klu.numeric)
        ok = klu_l_refactor(m.ap(), m.ai(), ax.data(), klu.symbolic, klu.numeric, &klu.common) == 1;
      if (!ok) {
        if (klu.numeric) klu_l_free_numeric(&klu.numeric, &klu.common);
        klu.numeric = klu_l_factor(m.ap(), m.ai(), ax.data(), klu.symbolic, &klu.common);
        ok = klu.numeric != nullptr && klu.common.status == KLU_OK;
      }
      if (!ok) {
        res.failure = "the Jacobian is singular at iteration " + std::to_string(it) + kCheckHint;
        res.stop = "singular";
        return res;
      }
      for (std::int64_t k = 0; k < n; ++k)
        dx[static_cast<std::size_t>(k)] =
            -f[static_cast<std::size_t>(c.eqn[static_cast<std::size_t>(k)] - 1)];
      klu_l_solve(klu.symbolic, klu.numeric, n, 1, dx.data(), &klu.common);
    }
    // The step as a whole within the region (the step bounds times the
    // radius), then each variable within its bounds.  The variable named is
    // the one whose bound in the region shortened the step, else the first
    // one held at a bound.
    double alpha = 1.0;
    std::int64_t limiter = -1, held = -1, nheld = 0;
    for (std::int64_t k = 0; k < n; ++k) {
      const std::size_t j = static_cast<std::size_t>(c.var[static_cast<std::size_t>(k)] - 1);
      const double d = std::fabs(dx[static_cast<std::size_t>(k)]), room = radius * b.sbnd[j];
      if (d > room && room / d < alpha) {
        alpha = room / d;
        limiter = k;
      }
    }
    double step = 0, reach = 0;  // the scaled step's norm; the step's size in the region's units
    for (std::int64_t k = 0; k < n; ++k) {
      const std::size_t j = static_cast<std::size_t>(c.var[static_cast<std::size_t>(k)] - 1);
      double v = x[j] + alpha * dx[static_cast<std::size_t>(k)];
      if (v < b.lb[j] || v > b.ub[j]) {
        v = std::clamp(v, b.lb[j], b.ub[j]);
        if (held < 0) held = k;
        ++nheld;
      }
      xt[j] = v;
      p[static_cast<std::size_t>(k)] = v - x[j];
      const double d = (v - x[j]) / b.scl[j];
      step += d * d;
      reach = std::max(reach, std::fabs(v - x[j]) / b.sbnd[j]);
    }
    // Where the model cannot evaluate its residuals, the step was too long.
    std::string refused;
    bool evaluated = true;
    if (s.strict)
      sys.residuals(xt, ft);
    else
      evaluated = sys.residuals_at(xt, ft, refused);
    const double trial =
        evaluated ? residual_norm(c, ft, w) : std::numeric_limits<double>::quiet_NaN();
    // A residual that is not finite at the trial point ends the solve: it is
    // a fault of the model, not a step too long.
    if (evaluated && !finite(sys, xt, &ft, nullptr, trial, it, res)) return res;
    // The reduction that the linear model predicts: the residuals F + J p
    // of the retained equations.
    fl = f;
    for (std::int64_t k = 0; k < n; ++k)
      for (std::int64_t q = m.m.ptr[static_cast<std::size_t>(k)];
           q < m.m.ptr[static_cast<std::size_t>(k + 1)]; ++q)
        fl[static_cast<std::size_t>(
            c.eqn[static_cast<std::size_t>(m.m.idx[static_cast<std::size_t>(q)])] - 1)] +=
            ax[static_cast<std::size_t>(q)] * p[static_cast<std::size_t>(k)];
    const double predicted = res.norm - residual_norm(c, fl, w), actual = res.norm - trial;
    const double ratio = predicted > 0 ? actual / predicted : (actual > 0 ? 1.0 : -1.0);
    const bool accepted =
        s.strict || trial <= s.tolerance || (std::isfinite(trial) && ratio > 1e-4);
    const double used = radius;
    if (!s.strict) {
      if (!(ratio >= 0.25) && !(trial <= s.tolerance))
        radius = 0.25 * std::min(radius, reach);
      else if (ratio > 0.75 && limiter >= 0)
        radius = std::min(2.0 * radius, 1e30);
    }
    std::string limited =
        limiter >= 0 ? name(limiter) + (s.strict ? " (step bound)" : " (region)") : "";
    if (held >= 0 && held == limiter)
      limited.insert(limited.size() - 1, ", then its bound");
    else if (held >= 0)
      limited += (limited.empty() ? "" : ", ") + name(held) + " (bound)" +
                 (nheld > 1 ? " and " + std::to_string(nheld - 1) + " more at a bound" : "");
    if (limited.empty()) limited = "-";
    res.iterations = it;
    if (accepted) {
      x.swap(xt);
      xt = x;
      f.swap(ft);
      res.norm = trial;
      fresh = true;
    } else {
      fresh = false;
      limited =
          (evaluated ? "rejected (norm " + norm_text(trial) + ")" : "rejected (" + refused + ")") +
          (limited == "-" ? "" : ": " + limited);
    }
    norms.push_back(res.norm);
    held_to_bounds = limiter >= 0;
    std::snprintf(line, sizeof line, "  %9lld  %-8s  %-8s  %-8s  ", static_cast<long long>(it),
                  norm_text(res.norm).c_str(), norm_text(std::sqrt(step)).c_str(),
                  s.strict ? "" : norm_text(used).c_str());
    out << line << limited << "\n";
    if (s.log) {
      Iteration r;
      r.iteration = it;
      r.norm = res.norm;
      r.trial = trial;
      r.step = std::sqrt(step);
      r.radius = s.strict ? std::numeric_limits<double>::quiet_NaN() : used;
      r.accepted = accepted;
      if (limiter >= 0) {
        r.limited_by = name(limiter);
        r.limit = s.strict ? "step_bound" : "region";
      } else if (held >= 0) {
        r.limited_by = name(held);
        r.limit = "bound";
      }
      r.at_bounds = nheld;
      r.refused = refused;
      r.progress = limited;
      s.log->push_back(std::move(r));
    }
    // The region is spent when it can no longer move any variable by more
    // than 1e-10 of max(|x|, scale): the norm cannot fall along the step.
    bool spent = false;
    if (!accepted) {
      spent = true;
      for (std::int64_t k = 0; k < n && spent; ++k) {
        const std::size_t j = static_cast<std::size_t>(c.var[static_cast<std::size_t>(k)] - 1);
        spent = radius * b.sbnd[j] <= 1e-10 * std::max(std::fabs(x[j]), b.scl[j]);
      }
    }
    if (spent && !evaluated) {
      res.stop = "model_failed";
      res.failure =
          refused + ", at every point tried along the step, however near (the region shrank to " +
          norm_text(radius) + " of the step bounds by iteration " + std::to_string(it) + ")";
      return res;
    }
    if (spent) {
      res.stop = "no_reduction";
      res.failure = "no step reduces the residual norm (" + norm_text(res.norm) +
                    "), however short (the region shrank to " + norm_text(radius) +
                    " of the step bounds by iteration " + std::to_string(it) +
                    (held >= 0 ? ", " + name(held) + " held at its bound" : std::string()) +
                    "): the equations may have no solution near this point" +
                    (held >= 0 ? " within the bounds" : "") + ", or their derivatives are wrong" +
                    kCheckHint;
      return res;
    }
  }
  res.converged = true;
  res.stop = "converged";
  return res;
}

}  // namespace u3run
