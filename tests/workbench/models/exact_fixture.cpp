// exact_fixture.cpp: the AD mixer (admixer.cpp) with a hand-written pattern
// and Jacobian beside its templated residuals, and the exact Jacobian
// exported by U3RUN_AD_EXACT, for `check`'s exact comparison.  Parameter
// fault = 1 makes one entry (the energy balance by the first inlet's
// enthalpy) wrong by 1e-9 relative: far inside the finite differences'
// tolerance, far outside the exact comparison's; fault = 2 leaves the heat
// stream's entry out of the hand-written pattern.
#include <cstdint>
#include <string>
#include <vector>

#include "model_block.hpp"
#include "u3run_ad.hpp"
#include "u3run_model.h"
#include "u3util.h"

namespace {

// Positions in x (1-based) of what the equations read, from the descriptors.
struct Positions {
  // Filled by u3run_model_init; the residuals and the hand-written derivatives both read it, so
  // they address the same variables.
  std::vector<std::int64_t> ft_in, h_in, ft_out, h_out;  // material streams
  std::vector<std::vector<std::int64_t>> fi_in, fi_out;  // [component][stream]
  std::vector<std::int64_t> q_in;                        // information streams in
  std::vector<double> q_sign;                            // + heat, - work
  // Outlet pressure, reference inlet pressure and outlet total flow.
  std::int64_t kpout = 0, kpref = 0, ftout = 0;
  std::vector<std::int64_t> fiout;  // the outlet's component flows
};

// State shared by the callbacks below: the parameters, the sizes from setup and the positions from
// init.
struct AdMixer : u3model::ModelBlock {
  double dp = 0;
  // Kept from setup so that u3run_model_names can check its own count against it.
  std::int64_t neq = 0;
  Positions at;
  u3ad::ModelJacobian<> ad;
  // Compared exactly with 1 and 2; other numbers are accepted and change nothing.
  double fault = 0;
};
AdMixer m;

// The residuals, once, for every scalar type.
struct Residuals {
  // T is double for the plain residuals and the AD scalar for the exact Jacobian. The branches
  // depend on the block's configuration, not on x, so the rows stay the same at every point.
  template <class T>
  void operator()(const T x[], T f[]) const {
    const Positions &a = m.at;
    auto v = [&](std::int64_t k) -> const T & { return x[k - 1]; };
    // Counts the rows written. Their order must match entries() and u3run_model_names, or
    // derivatives and names would belong to other equations.
    std::size_t n = 0;
    // The overall balance is optional; only the lowest bit of this logical is tested.
    if (m.blk.lovbal & 1) {
      T in = 0.0, out = 0.0;
      for (std::int64_t k : a.ft_in) in += v(k);
      for (std::int64_t k : a.ft_out) out += v(k);
      f[n++] = in - out;
    }
    for (std::size_t i = 0; i < a.fi_in.size(); ++i) {
      T in = 0.0, out = 0.0;
      for (std::int64_t k : a.fi_in[i]) in += v(k);
      for (std::int64_t k : a.fi_out[i]) out += v(k);
      f[n++] = in - out;
    }
    T hin = 0.0, hout = 0.0, qin = 0.0;
    for (std::size_t s = 0; s < a.ft_in.size(); ++s) hin += v(a.ft_in[s]) * v(a.h_in[s]);
    for (std::size_t s = 0; s < a.ft_out.size(); ++s) hout += v(a.ft_out[s]) * v(a.h_out[s]);
    // With a value of 100, a heat stream adds 100 to the energy balance and a work stream takes
    // 100 away.
    for (std::size_t s = 0; s < a.q_in.size(); ++s) qin += a.q_sign[s] * v(a.q_in[s]);
    f[n++] = (hin - hout) + qin;
    // Zero when the outlet lies dp below the reference: 200000 with dp = 5000 asks for 195000.
    f[n++] = v(a.kpout) - v(a.kpref) + m.dp;
    if (m.states_total_flow()) {
      T sum = 0.0;
      for (std::int64_t k : a.fiout) sum += v(k);
      f[n++] = sum - v(a.ftout);
    }
  }
};

// The hand-written derivatives, row by row as the residuals: EMIT(row, col,
// value) for each entry (X null: the pattern only, values 0).
template <class E>
void entries(const double x[], E &&emit) {
  const Positions &a = m.at;
  // With x null nothing is read, so the pattern call needs no point.
  auto v = [&](std::int64_t k) { return x ? x[k - 1] : 0.0; };
  std::int64_t r = 0;
  if (m.blk.lovbal & 1) {
    ++r;
    for (std::int64_t k : a.ft_in) emit(r, k, 1.0);
    for (std::int64_t k : a.ft_out) emit(r, k, -1.0);
  }
  for (std::size_t i = 0; i < a.fi_in.size(); ++i) {
    ++r;
    for (std::int64_t k : a.fi_in[i]) emit(r, k, 1.0);
    for (std::int64_t k : a.fi_out[i]) emit(r, k, -1.0);
  }
  ++r;
  for (std::size_t s = 0; s < a.ft_in.size(); ++s) {
    // The product rule on FT * H: with FT = 2 and H = -300 the entry by FT is -300 and the entry
    // by H is 2. Fault 1 scales only the first inlet's second entry, here to 2.000000002. Entries
    // are emitted even when their value is 0, which keeps the pattern fixed.
    emit(r, a.ft_in[s], v(a.h_in[s]));
    emit(r, a.h_in[s], v(a.ft_in[s]) * (s == 0 && m.fault == 1 ? 1 + 1e-9 : 1.0));
  }
  for (std::size_t s = 0; s < a.ft_out.size(); ++s) {
    emit(r, a.ft_out[s], -v(a.h_out[s]));
    emit(r, a.h_out[s], -v(a.ft_out[s]));
  }
  // Fault 2 drops the entries of every information stream, heat or work, from pattern and Jacobian
  // alike, so their counts still agree. The residuals keep the term.
  if (m.fault != 2)
    for (std::size_t s = 0; s < a.q_in.size(); ++s) emit(r, a.q_in[s], a.q_sign[s]);
  ++r;
  emit(r, a.kpout, 1.0);
  emit(r, a.kpref, -1.0);
  if (m.states_total_flow()) {
    ++r;
    for (std::int64_t k : a.fiout) emit(r, k, 1.0);
    emit(r, a.ftout, -1.0);
  }
}

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind,
                       const int64_t *n, const double values[], const char[], const int64_t *,
                       int64_t *ierr) {
  // The kind and the count are tested before values[0] is read. The test for dp is written as
  // !(value >= 0) so that NaN is refused as well as negative numbers.
  const std::string key = u3model::param_name(name, name_len);
  if (key == "fault" && *kind == U3RUN_PARAM_NUMBER && *n == 1) {
    m.fault = values[0];
    *ierr = U3RUN_PARAM_OK;
  } else if (key != "dp")
    *ierr = m.unknown_param("dp, fault");
  else if (*kind != U3RUN_PARAM_NUMBER || *n != 1 || !(values[0] >= 0))
    *ierr = m.bad_param(u3model::kDpRule);
  else {
    m.dp = values[0];
    *ierr = U3RUN_PARAM_OK;
  }
}

void u3run_model_message(char text[], const int64_t *text_len) { m.tell(text, text_len); }

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[],
                       int64_t descqin[], int64_t descmout[], int64_t descqout[], int64_t *nyown,
                       int64_t *neq, int64_t *nzmax, int64_t *ierr) {
  if (!m.set_up(blk, u3model::Inlets::some, izsub, descmin, descqin, descmout, descqout, ierr))
    return;
  std::int64_t nf = 0, nz = 0;
  U3SNF(&blk->nmin, &blk->nqin, &blk->nmout, &blk->nqout, &blk->nzsub, &blk->lovbal, &nf);
  U3SNNZ(&blk->nmin, &blk->nqin, &blk->nmout, &blk->nqout, &blk->nzsub, &blk->lovbal, &nz);
  const bool total = m.states_total_flow();
  // The library's balances, then one pressure equation and, if stated, the total-flow equation: nf
  // = 4 with a total flow gives 6. The 2 added to nzmax below are the pressure row's two entries.
  m.neq = nf + 1 + (total ? 1 : 0);
  *nyown = 0;
  *neq = m.neq;
  *nzmax = nz + 2 + (total ? u3model::total_flow_entries(*blk) : 0);
  m.ad.sizes(m.neq, blk->nys, *nzmax);
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t[], int64_t enames[], int64_t *ierr) {
  // U3SEL names the balances and sets neq; the remaining names follow in the residuals' order.
  // Each name takes nword words, so with nword = 2 the name at index 4 starts at word 8.
  std::int64_t neq = 0;
  U3SEL(&m.blk.nmin, &m.blk.nqin, &m.blk.nmout, &m.blk.nqout, m.blk.blkid, &m.blk.nzsub,
        m.izsub.data(), &m.blk.lovbal, nword, &neq, enames);
  U3ENAM(m.blk.blkid, "OUTLET_PRES", nword, enames + neq++ * *nword, 11);
  if (m.states_total_flow()) u3model::total_flow_name(m.blk, nword, enames + neq++ * *nword);
  *ierr = neq == m.neq ? 0 : 2;
}

// Has to run before the residuals, pattern or Jacobian, which all index x through m.at.
void u3run_model_init(double x[], double[], double[], double[], double[], int64_t[],
                      int64_t *ierr) {
  Positions &a = m.at;
  // Start from empty lists, since the loops below append: a second init would otherwise count each
  // stream twice.
  a = Positions();
  a.fi_in.resize(static_cast<std::size_t>(m.blk.nzsub));
  a.fi_out.resize(static_cast<std::size_t>(m.blk.nzsub));
  for (std::int64_t s = 0; s < m.blk.nmin; ++s) {
    const std::int64_t *d = m.dmin.data() + 16 * s;
    a.ft_in.push_back(U3_MSTRM_KFT(d));
    a.h_in.push_back(U3_MSTRM_KH(d));
    for (std::int64_t i = 1; i <= m.blk.nzsub; ++i) a.fi_in[static_cast<std::size_t>(i - 1)].push_back(U3_MSTRM_KFI(d, &i));
  }
  const std::int64_t *out = m.dmout.data();
  a.ft_out.push_back(U3_MSTRM_KFT(out));
  a.h_out.push_back(U3_MSTRM_KH(out));
  for (std::int64_t i = 1; i <= m.blk.nzsub; ++i) {
    a.fi_out[static_cast<std::size_t>(i - 1)].push_back(U3_MSTRM_KFI(out, &i));
    a.fiout.push_back(U3_MSTRM_KFI(out, &i));
  }
  a.ftout = U3_MSTRM_KFT(out);
  for (std::int64_t s = 0; s < m.blk.nqin; ++s) {
    const std::int64_t *d = m.dqin.data() + 16 * s;
    a.q_in.push_back(U3_ISTRM_KF(d));
    a.q_sign.push_back((U3_ISTRM_IS_HEAT(d) & 1) ? 1.0 : -1.0);
  }
  // The reference is the inlet of the lowest pressure at the start (inlets are fixed).
  a.kpout = U3_MSTRM_KP(out);
  // The strict comparison keeps the earlier inlet on a tie: 300000, 200000, 200000 picks the
  // second. The choice is made once here, so the pressure row keeps the same column whatever x
  // becomes later.
  a.kpref = U3_MSTRM_KP(m.dmin.data());
  for (std::int64_t k = 1; k < m.blk.nmin; ++k) {
    const std::int64_t kp = U3_MSTRM_KP(m.dmin.data() + 16 * k);
    if (x[kp - 1] < x[a.kpref - 1]) a.kpref = kp;
  }
  // Comes last, when m.at is complete and Residuals can be evaluated.
  m.ad.start(x);
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  Residuals{}(x, f);
  *ierr = 0;
}

// Runs the same entries() as the Jacobian, so the k-th position here belongs to the k-th value
// there.
void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  std::int64_t k = 0;
  entries(nullptr, [&](std::int64_t r, std::int64_t c, double) {
    irow[k] = r;
    icol[k++] = c;
  });
  *nz = k;
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *nz, double vjac[], int64_t *ierr) {
  std::int64_t k = 0;
  entries(x, [&](std::int64_t, std::int64_t, double d) {
    // Entries beyond nz are counted but not written, which protects vjac; a count that differs
    // either way returns 1. With nz = 10 and 11 entries, ten are stored and the call fails.
    if (k < *nz) vjac[k] = d;
    ++k;
  });
  *ierr = k == *nz ? 0 : 1;
}

// Also resets dp and fault to 0, so no parameter carries over into a later use.
void u3run_model_end(void) { m = AdMixer(); }

}  // extern "C"

// Built from Residuals, not from entries(), so neither fault reaches the exact Jacobian.
U3RUN_AD_EXACT(m.ad, Residuals{})
