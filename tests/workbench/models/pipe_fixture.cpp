// pipe_fixture.cpp: fixture models of the workbench's tests, one faulty pipe
// per build (PIPE_FAULT): one material stream in, one out, component-flow
// form.  Its equations: the component balances (U3_MBAL_, no overall one),
//   FLOW      FT(in) - FT(out) = 0
//   ENTHALPY  FT(in) H(in) - FT(out) H(out) = 0
//   PRESSURE  P(in) - P(out) = 0
// PIPE_FAULT 1, derivatives: the pattern of ENTHALPY leaves out FT(out) (the
// product rule forgotten), and dPRESSURE/dP(out) has the wrong sign.
// PIPE_FAULT 2, structure: PRESSURE is replaced by FLOW_AGAIN, FT(in) - FT(out)
// once more: the count of equations is right, but P(out) has no equation
// (an under-determined block) and FT(out) two (an over-determined one).
// PIPE_FAULT 3, failing on request: sound equations, and parameters that
// make one call fail: fail, the call ("setup", "names", "init", "residuals",
// "pattern", "jacobian"); ierr, its code (default 7); message, the reason it
// gives (nul = 1: ended by a NUL, the rest of the room stale text, as a C
// model leaves a buffer that held a longer string); refuse, a parameter
// refused with its text as the reason; overrun, an array of a call to write
// outside ("VNAMES", "ENAMES", "X", "FIXED", "F", "IROW", "ICOL", "VJAC"),
// past = k, the k words after its announced end (default 1), or before = 1,
// the word before its start: a model whose set-up announces too few; nz = k,
// the count of entries that the pattern gives, whatever it wrote; throw,
// a call ("setup", ..., "jacobian", "end") that throws 42, or with kind =
// "std" a std::runtime_error (a model that throws says "pipe: end" on
// standard output when its end is called); neq, nyown, nzmax, texts of the
// sizes that set-up gives in place of its own; crash, "abort", "segv" or
// "exit": the residuals end the process by SIGABRT, by SIGSEGV (its default
// action, even where a sanitizer handles it) or by exit(0), after a line on
// standard output; pause = s, set-up waits s seconds first (a slow case).
// PIPE_FAULT 4: the same without u3run_model_message, as a model written
// before it: it fails alike and gives no reason.
// PIPE_FAULT 5, no solution: PRESSURE is (P(in) - P(out))^2 + (1 kPa)^2 = 0,
// which no pressure meets; its derivatives are right.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "model_block.hpp"
#include "u3run_model.h"
#include "u3util.h"

#ifndef PIPE_FAULT
#error "PIPE_FAULT must be 1 (derivatives), 2 (structure), 3 (failing on request), 4 (the same, silent) or 5 (no solution)"
#endif

namespace {

constexpr std::int64_t kFalse = 0;
u3model::ModelBlock m;
std::int64_t nmbal = 0;

// Positions of the streams' total flow, enthalpy and pressure.
struct Columns {
  std::int64_t ft_in, h_in, p_in, ft_out, h_out, p_out;
};
Columns columns() {
  const std::int64_t *i = m.dmin.data(), *o = m.dmout.data();
  return {U3_MSTRM_KFT(i), U3_MSTRM_KH(i), U3_MSTRM_KP(i), U3_MSTRM_KFT(o), U3_MSTRM_KH(o), U3_MSTRM_KP(o)};
}

#define PIPE_MBAL &m.blk.nmin, &m.blk.nmout, m.dmin.data(), m.dmout.data(), &m.blk.nzsub, m.izsub.data(), &kFalse

// The call asked to fail, its code and reason.
struct Request {
  std::string call, message, overrun;
  std::int64_t ierr = 7, past = 1, nz = -1;
  bool nz_given = false;
  bool nul = false, before = false;
  std::string thrown, kind = "int";
  std::string neq, nyown, nzmax;
  std::string crash;
  double pause = 0;
};
Request want;

// ARRAY of N words written outside as asked, if it is the one asked for.
template <class T>
void overrun(const char *array, T *a, std::int64_t n) {
  if (want.overrun != array) return;
  if (want.before) a[-1] = T{1};
  else
    for (std::int64_t k = 0; k < want.past; ++k) a[n + k] = T{1};
}

// Whether CALL is the one to fail: IERR and the reason set.
bool failing(const char *call, int64_t *ierr) {
  if (want.thrown == call) {
    if (want.kind == "std") throw std::runtime_error(std::string("the pipe's ") + call + " gave up");
    throw 42;
  }
  if (want.call != call) return false;
  *ierr = m.fail(want.ierr, want.message);
  return true;
}

}  // namespace

extern "C" {

int64_t u3run_model_version(void) { return U3RUN_MODEL_VERSION; }

#if PIPE_FAULT >= 3
void u3run_model_param(const char name[], const int64_t *name_len, const int64_t *kind, const int64_t *n,
                       const double values[], const char text[], const int64_t *width, int64_t *ierr) {
  const std::string key = u3model::param_name(name, name_len);
  const bool is_text = *kind == U3RUN_PARAM_TEXT && *n == 1, number = *kind == U3RUN_PARAM_NUMBER && *n == 1;
  const std::string value = is_text ? u3model::param_text(text, width, 0) : "";
  *ierr = U3RUN_PARAM_OK;
  if (key == "fail" && is_text) want.call = value;
  else if (key == "message" && is_text) want.message = value;
  else if (key == "ierr" && number) want.ierr = static_cast<std::int64_t>(values[0]);
  else if (key == "nul" && number) want.nul = values[0] != 0;
  else if (key == "refuse" && is_text) *ierr = m.bad_param(value);
  else if (key == "overrun" && is_text) want.overrun = value;
  else if (key == "past" && number) want.past = static_cast<std::int64_t>(values[0]);
  else if (key == "before" && number) want.before = values[0] != 0;
  else if (key == "throw" && is_text) want.thrown = value;
  else if (key == "kind" && is_text) want.kind = value;
  else if (key == "neq" && is_text) want.neq = value;
  else if (key == "nyown" && is_text) want.nyown = value;
  else if (key == "nzmax" && is_text) want.nzmax = value;
  else if (key == "crash" && is_text) want.crash = value;
  else if (key == "pause" && number) want.pause = values[0];
  else if (key == "nz" && number) {
    want.nz = static_cast<std::int64_t>(values[0]);
    want.nz_given = true;
  } else
    *ierr = m.unknown_param(
        "fail, message, ierr, nul, refuse, overrun, past, before, nz, throw, kind, neq, nyown, nzmax, crash and "
        "pause (one each)");
}
#endif

#if PIPE_FAULT == 3
void u3run_model_message(char text[], const int64_t *text_len) {
  m.tell(text, text_len);
  const std::string stale = std::string(1, '\0') + "stale words";
  if (want.nul && m.message.size() + stale.size() <= static_cast<std::size_t>(*text_len))
    std::memcpy(text + m.message.size(), stale.data(), stale.size());
}
#endif

void u3run_model_setup(const u3run_block *blk, const int64_t izsub[], int64_t descmin[], int64_t descqin[],
                       int64_t descmout[], int64_t descqout[], int64_t *nyown, int64_t *neq, int64_t *nzmax,
                       int64_t *ierr) {
  if (want.pause > 0) std::this_thread::sleep_for(std::chrono::duration<double>(want.pause));
  if (failing("setup", ierr)) return;
  if (!u3model::one_in_one_out(blk) || blk->nqin != 0) {
    *ierr = 1;
    return;
  }
  m.take(blk, izsub, descmin, descqin, descmout, descqout);
  U3_MBAL_NF(&blk->nzsub, &kFalse, &nmbal);
  *nyown = 0;
  *neq = nmbal + 3;
  *nzmax = 2 * nmbal + 8;
  if (!want.neq.empty()) *neq = std::stoll(want.neq);
  if (!want.nyown.empty()) *nyown = std::stoll(want.nyown);
  if (!want.nzmax.empty()) *nzmax = std::stoll(want.nzmax);
  *ierr = 0;
}

void u3run_model_names(const int64_t *nword, int64_t vnames[], int64_t enames[], int64_t *ierr) {
  if (failing("names", ierr)) return;
  std::int64_t neq = 0;
  const std::int64_t unused = 0;
  U3_MBAL_NAM(&unused, &unused, m.blk.blkid, &m.blk.nzsub, m.izsub.data(), &kFalse, nword, &neq, enames);
  U3ENAM(m.blk.blkid, "FLOW", nword, enames + neq++ * *nword, 4);
  U3ENAM(m.blk.blkid, "ENTHALPY", nword, enames + neq++ * *nword, 8);
  if (PIPE_FAULT == 2) U3ENAM(m.blk.blkid, "FLOW_AGAIN", nword, enames + neq * *nword, 10);
  else U3ENAM(m.blk.blkid, "PRESSURE", nword, enames + neq * *nword, 8);
  overrun("VNAMES", vnames, 0);
  overrun("ENAMES", enames, (neq + 1) * *nword);
  *ierr = 0;
}

void u3run_model_init(double x[], double[], double[], double[], double[], int64_t fixed[], int64_t *ierr) {
  if (failing("init", ierr)) return;
  overrun("X", x, m.blk.nys);
  overrun("FIXED", fixed, m.blk.nys);
  *ierr = 0;
}

void u3run_model_residuals(const double x[], double f[], int64_t *ierr) {
  if (!want.crash.empty()) {
    std::printf("pipe: crashing by %s\n", want.crash.c_str());
    std::fflush(stdout);
    if (want.crash == "abort") std::abort();
    if (want.crash == "exit") std::exit(0);
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
  }
  if (failing("residuals", ierr)) return;
  std::int64_t neq = 0;
  U3_MBAL_RES(PIPE_MBAL, x, &neq, f);
  const Columns c = columns();
  auto v = [&](std::int64_t k) { return x[k - 1]; };
  f[neq++] = v(c.ft_in) - v(c.ft_out);
  f[neq++] = v(c.ft_in) * v(c.h_in) - v(c.ft_out) * v(c.h_out);
  f[neq] = PIPE_FAULT == 2 ? v(c.ft_in) - v(c.ft_out) : v(c.p_in) - v(c.p_out);
  if (PIPE_FAULT == 5) f[neq] = f[neq] * f[neq] + 1.0e6;
  overrun("F", f, neq + 1);
  *ierr = 0;
}

void u3run_model_pattern(int64_t *nz, int64_t irow[], int64_t icol[], int64_t *ierr) {
  if (failing("pattern", ierr)) return;
  std::int64_t neq = 0, njac = 0;
  U3_MBAL_PAT(PIPE_MBAL, &neq, &njac, irow, icol);
  const Columns c = columns();
  auto entry = [&](std::int64_t row, std::int64_t col) {
    irow[njac] = row;
    icol[njac++] = col;
  };
  entry(neq + 1, c.ft_in);
  entry(neq + 1, c.ft_out);
  entry(neq + 2, c.ft_in);
  entry(neq + 2, c.h_in);
  if (PIPE_FAULT != 1) entry(neq + 2, c.ft_out);
  entry(neq + 2, c.h_out);
  entry(neq + 3, PIPE_FAULT == 2 ? c.ft_in : c.p_in);
  entry(neq + 3, PIPE_FAULT == 2 ? c.ft_out : c.p_out);
  *nz = want.nz_given ? want.nz : njac;
  overrun("IROW", irow, 2 * nmbal + 8);
  overrun("ICOL", icol, 2 * nmbal + 8);
  *ierr = 0;
}

void u3run_model_jacobian(const double x[], const int64_t *nz, double vjac[], int64_t *ierr) {
  if (failing("jacobian", ierr)) return;
  std::int64_t njac = 0;
  U3_MBAL_JAC(&m.blk.nmin, &m.blk.nmout, &m.blk.nzsub, &kFalse, &njac, vjac);
  const Columns c = columns();
  auto v = [&](std::int64_t k) { return x[k - 1]; };
  for (double d : {1.0, -1.0, v(c.h_in), v(c.ft_in)}) vjac[njac++] = d;
  if (PIPE_FAULT != 1) vjac[njac++] = -v(c.h_out);
  vjac[njac++] = -v(c.ft_out);
  const double dp = PIPE_FAULT == 5 ? 2.0 * (v(c.p_in) - v(c.p_out)) : 1.0;
  vjac[njac++] = dp;
  vjac[njac++] = PIPE_FAULT == 1 ? dp : -dp;
  overrun("VJAC", vjac, *nz);
  *ierr = 0;
}

void u3run_model_end(void) {
  const bool threw = !want.thrown.empty(), again = want.thrown == "end";
  m = u3model::ModelBlock();
  want = Request();
  if (threw) std::fputs("pipe: end\n", stdout);
  if (again) throw 42;
}

}  // extern "C"
