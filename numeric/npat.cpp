// npat.cpp: the numerical sparsity pattern by reverse communication, its
// default tolerances, and the compression of a pattern to the free variables.
#include "npat.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "base/decimal.hpp"
#include "base/message.hpp"
#include "bead.hpp"
#include "count.hpp"
#include "nu_message.hpp"
#include "rcomm.hpp"

namespace u3::npat {

namespace {

// The state of the run under way, between its calls.
struct Run {
  bool active = false;
  fint j = 0;          // the variable perturbed last, 0 before the first
  fint ivtyp = 0;      // its type code
  fint base_x = 0;     // REAL bead: the base point, NY words
  fint base_f = 0;     // REAL bead: the base residuals, NAE words (0 until made)
  fint ny = 0, nae = 0;
  fint nnz = 0;        // the entries found so far
  double xj = 0;       // the value the last call left in X(J)
};
Run run;

// What is copied from the caller before a bead is made, so that no caller
// array is read after an allocation (an allocation may move the plex, and
// with it an array the caller handed over in place).  Kept from run to run.
std::vector<double> staged;

// ---- messages -----------------------------------------------------------------

// The checks of every call, by their message number.
enum class Check : fint { nae = 1, ny = 2, rowoff = 3, icallf = 4 };

std::string_view text_of(Check c) {
  switch (c) {
    case Check::nae: return "NAE <= 0";
    case Check::ny: return "NY <= 0";
    case Check::rowoff: return "ROWOFF <= 0";
    case Check::icallf: break;
  }
  return "The value of icallf should be either 0 or 1";
}

// The message of check C through the checked-message gate: one line, six
// blanks and the text.
void reject(Check c) { numeric::message("u3np", "at", static_cast<fint>(c), text_of(c)); }

// The first check that fails, if any.
bool first_failure(const Settings &s, fint icallf, Check &c) {
  if (s.nae < 1) c = Check::nae;
  else if (s.ny < 1) c = Check::ny;
  else if (s.rowoff < 0) c = Check::rowoff;
  else if (icallf != 0 && icallf != 1) c = Check::icallf;
  else return false;
  return true;
}

// ---- the run's beads ------------------------------------------------------------

// Releases bead IBEAD of the run when it is still the run's: present, with
// the length it was made with (its number is not released under another
// bead that took it over).
void release_own(fint ibead, fint len) {
  if (ibead > 0 && bead::locate_real(ibead) > 0 && bead::length(ibead) == len)
    bead::release(ibead);
}

void end_run() {
  release_own(run.base_x, run.ny);
  release_own(run.base_f, run.nae);
  run = Run{};
}

// A new REAL bead holding the staged values: its number, 0 when the engine
// has no room.
fint bead_of_staged(fint n) {
  const fint ibead = bead::make_real(n);
  if (ibead == 0) return 0;
  const fint loc = bead::locate_real(ibead);
  std::copy_n(staged.data(), n, &B(loc));
  return ibead;
}

// ---- perturbation ------------------------------------------------------------------

// The perturbed value of variable J (1-based) of X; records its type code.
// Only reads: the caller writes it, at the moment its own rule allows.
double perturbed(const Settings &s, const Arrays &a, fint j) {
  fint code = 0;
  U3VGPT(&a.vattr[j - 1], &code);
  run.ivtyp = code;
  const double tol = numeric::type_tolerance("u3npat", a.pertol, code, j);
  const double xj = a.x[j - 1];
  const double t = tol * a.xref[j - 1];
  return xj + (t > std::fabs(xj) ? s.persiz * t : s.persiz * xj);
}

// Variable J of X perturbed, the value kept to know the run's X again.
void perturb(const Settings &s, const Arrays &a, fint j) {
  run.xj = perturbed(s, a, j);
  a.x[j - 1] = run.xj;
}

// ---- the calls ----------------------------------------------------------------------

void first_call(const Settings &s, const Arrays &a, fint &nnz, fint &icallf, fint &ierr) {
  // A run left unfinished gives its beads back now.
  if (run.active) end_run();
  // A run that the library cannot hold: refused before X is read or moved.
  if (s.ny > numeric::kMaxCount || s.nae > numeric::kMaxCount) {
    inconsistency({"!! u3npat: no room for a pattern run of ", decimal(s.nae), " equations and ",
                   decimal(s.ny), " variables"});
    ierr = kNoRoom;
    return;
  }
  nnz = 0;
  if (s.imovez == 1)
    for (fint j = 0; j < s.ny; ++j)
      if (a.x[j] == 0.0) a.x[j] = s.zmvtol;
  try {
    staged.assign(a.x, a.x + s.ny);
  } catch (const std::bad_alloc &) {
    staged.clear();
  }
  const fint base_x = staged.size() == static_cast<std::size_t>(s.ny) ? bead_of_staged(s.ny) : 0;
  if (base_x == 0) {
    inconsistency({"!! u3npat: no room in the plex for the base point of ", decimal(s.ny),
                   " variables"});
    ierr = kNoRoom;
    return;
  }
  run = Run{};
  run.active = true;
  run.base_x = base_x;
  run.ny = s.ny;
  run.nae = s.nae;
  icallf = 1;
}

// The call with the base residuals: they are kept, variable 1 is perturbed.
// Everything the call reads is read before the bead is made (the caller's
// arrays may lie in the plex, which the allocation may move); X(1) is
// written only once the bead is there, so that a refused bead leaves X as
// it was and nothing is to be put back.
void base_call(const Settings &s, const Arrays &a, fint &icallf, fint &ierr) {
  try {
    staged.assign(a.f, a.f + s.nae);
  } catch (const std::bad_alloc &) {
    staged.clear();
  }
  const double x1 = perturbed(s, a, 1);
  const fint base_f = staged.size() == static_cast<std::size_t>(s.nae) ? bead_of_staged(s.nae) : 0;
  if (base_f == 0) {
    inconsistency({"!! u3npat: no room in the plex for the base residuals of ", decimal(s.nae),
                   " equations; the pattern run is abandoned"});
    end_run();
    ierr = kNoRoom;
    return;
  }
  run.base_f = base_f;
  run.j = 1;
  run.xj = x1;
  a.x[0] = x1;
  icallf = 1;
}

// A call with the residuals of variable J perturbed.
void column_call(const Settings &s, const Arrays &a, fint &nnz, fint &icallf, fint &ierr) {
  const fint locx = bead::locate_real(run.base_x);
  const fint locf = bead::locate_real(run.base_f);
  if (locx <= 0 || locf <= 0) {
    inconsistency({"!! u3npat: the beads of the pattern run are gone; the run is abandoned"});
    run = Run{};
    ierr = kRejected;
    return;
  }
  const fint j = run.j;
  fint k = run.nnz;
  {
    const PlexView v;
    a.x[j - 1] = v.B(locx + j - 1);
    const double *base = &v.B(locf);
    const double zertol = s.zertol;
    for (fint i = 0; i < s.nae; ++i) {
      if (std::fabs(a.f[i] - base[i]) > zertol) {
        a.irow[k] = count_add(s.rowoff, i + 1);
        a.icol[k] = j;
        ++k;
      }
    }
  }
  run.nnz = k;
  nnz = k;
  if (j >= s.ny) {
    end_run();
    const fint by_row = 2;
    SLATEC_ISORT(a.irow, a.icol, &nnz, &by_row);
    icallf = 2;
    return;
  }
  run.j = j + 1;
  perturb(s, a, j + 1);
  icallf = 1;
}

}  // namespace

void default_tolerances(double pertol[kTypes]) { std::fill_n(pertol, kTypes, 1.0); }

void step(const Settings &s, const Arrays &a, fint &nnz, fint &icallf, fint &ierr) {
  Check c;
  if (first_failure(s, icallf, c)) {
    ierr = kRejected;
    reject(c);
    return;
  }
  ierr = 0;
  if (icallf == 0) {
    first_call(s, a, nnz, icallf, ierr);
    return;
  }
  if (!run.active) {
    inconsistency({"!! u3npat: ICALLF is 1 but no pattern run is under way; a run starts with "
                   "ICALLF 0"});
    ierr = kRejected;
    return;
  }
  if (!numeric::continues_run("u3npat", {{"NAE", s.nae, run.nae}, {"NY", s.ny, run.ny}})) {
    ierr = kRejected;
    return;
  }
  // The variable perturbed last holds what the run left there, or the X
  // given is another run's.
  const std::int32_t col = static_cast<std::int32_t>(run.j);
  if (run.j > 0 && !numeric::holds_written("u3npat", a.x, &col, &run.xj, 1)) {
    ierr = kRejected;
    return;
  }
  if (run.j == 0) base_call(s, a, icallf, ierr);
  else column_call(s, a, nnz, icallf, ierr);
}

void compress(const fint *vattr, fint *irow, fint *icol, fint &nnz) {
  // A column below 1 names no attribute word: its entry is kept.
  if (nnz <= 0) return;
  const auto fixed = [&](fint k) {
    const fint col = icol[k - 1];
    return col >= 1 && is_true(U3VFXD(&vattr[col - 1]));
  };
  fint k = 1, m = nnz;
  while (k <= m) {
    if (!fixed(k)) {
      ++k;
      continue;
    }
    while (m > k && fixed(m)) --m;
    if (m <= k) break;
    std::swap(irow[k - 1], irow[m - 1]);
    std::swap(icol[k - 1], icol[m - 1]);
    --m;
    ++k;
  }
  nnz = k - 1;
}

}  // namespace u3::npat
