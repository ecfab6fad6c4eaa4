// numeric_layer.cpp: the numeric-layer bead, U3NPAT with its room, U3VGRP and U3NJAC, each run
// of the library's reverse communication taken to its end.
#include "numeric_layer.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "policing.hpp"
#include "profile.hpp"
#include "u3util.h"

namespace u3run {

std::size_t npat_room(std::size_t have, std::int64_t nnz, std::int64_t nae, std::int64_t ny) {
  const std::size_t need = static_cast<std::size_t>(nnz) + static_cast<std::size_t>(nae);
  if (need <= have) return have;
  const std::size_t all = static_cast<std::size_t>(nae) * static_cast<std::size_t>(ny);
  return std::max(need, std::min(2 * have, all));
}

void NumericLayer::open(const Options &o) {
  std::int64_t ierr = 0;
  U3NU_CREATE(&nubead, &ierr);
  if (ierr != 0) throw Fault("the numeric-layer bead could not be made");
  numflg = option_code(o.numflg, U3NU_N2I_NUMFLG).first;
  cmpflg = option_code(o.cmpflg, U3NU_N2I_CMPFLG).first;
  imovez = option_code(o.imovez, U3NU_N2I_IMOVEZ).first;
  U3NU_SET_NUMFLG(&nubead, &numflg, &ierr);
  U3NU_SET_CMPFLG(&nubead, &cmpflg, &ierr);
  U3NU_SET_IMOVEZ(&nubead, &imovez, &ierr);
  if (o.persiz) U3NU_SET_PERSIZ(&nubead, &*o.persiz, &ierr);
  if (o.zertol) U3NU_SET_ZERTOL(&nubead, &*o.zertol, &ierr);
  if (o.zmvtol) U3NU_SET_ZMVTOL(&nubead, &*o.zmvtol, &ierr);
  if (o.cjrtol) U3NU_SET_CJRTOL(&nubead, &*o.cjrtol, &ierr);
  if (o.cjztol) U3NU_SET_CJZTOL(&nubead, &*o.cjztol, &ierr);
  U3NU_GET_PUBPAR(&nubead, &numflg, &cmpflg, &persiz, &zertol, &imovez, &zmvtol, &cjrtol, &cjztol,
                  &ierr);
  U3GPERTOL(pertol.data());
}

void NumericLayer::close() {
  std::int64_t ierr = 0;
  if (nubead != 0) U3NU_DESTROY(&nubead, &ierr);
}

// A run of the library's reverse communication: CALL makes one call of ROUTINE (which finds
// WHAT) and gives its IERR; the residuals at X into F whenever ICALLF asks for them.  When the
// model fails, the run is still taken to its end on the residuals it has, so that the library
// gives back the run's storage (else the census would find it left over), and then the model's
// failure is reported.
template <class Call>
void NumericLayer::reverse(std::vector<double> &x, GuardedArray<double> &f,
                           const std::int64_t &icallf, const char *what, const char *routine,
                           Call call) {
  std::exception_ptr failed;
  for (;;) {
    const std::int64_t ierr = call();
    if (ierr != 0 && !failed)
      throw Fault(std::string("the ") + what + " failed (" + routine + " IERR " +
                  std::to_string(ierr) + ")");
    if (ierr != 0 || icallf != 1) break;
    if (failed) continue;
    try {
      residuals_(x, f);
    } catch (...) {
      failed = std::current_exception();
    }
  }
  if (failed) std::rethrow_exception(failed);
}

// U3NPAT takes no capacity: it may need NAE x NY entries, far more than a model has, so the
// room starts at the model's NZMAX and, since one call records the entries of one variable (at
// most NAE), grows before any call that could fill it.
void NumericLayer::pattern(std::vector<double> x, Pattern &out) {
  const std::int64_t &neq = block_.neq, &ny = block_.ny;
  GuardedArray<double> f;
  f.fill(static_cast<std::size_t>(neq), 0.0);
  out.irow.assign(std::max<std::size_t>(static_cast<std::size_t>(block_.nzmax), 1), 0);
  out.icol.assign(out.irow.size(), 0);
  std::int64_t nnz = 0, icallf = 0;
  const std::int64_t rowoff = 0;
  reverse(x, f, icallf, "numerical pattern", "U3NPAT", [&] {
    const std::size_t need = npat_room(out.irow.size(), nnz, neq, ny);
    if (need > out.irow.size()) {
      out.irow.resize(need, 0);
      out.icol.resize(need, 0);
    }
    std::int64_t ierr = 0;
    library([&] {
      U3NPAT(&neq, &ny, x.data(), vars_.scl.data(), vars_.vattr.data(), f.data(), &nnz,
             out.irow.data(), out.icol.data(), pertol.data(), &persiz, &zertol, &imovez, &zmvtol,
             &rowoff, &icallf, &ierr);
    });
    return ierr;
  });
  out.irow.resize(static_cast<std::size_t>(nnz));
  out.icol.resize(static_cast<std::size_t>(nnz));
  out.id = new_id();
}

void NumericLayer::group(const Pattern &pat, bool with_fixed) {
  if (grouped_ == pat.id && grouped_with_fixed_ == with_fixed) return;
  std::int64_t nz = static_cast<std::int64_t>(pat.irow.size()), nbvgrp = 0, ierr = 0;
  const std::int64_t rowoff = 0, ifxflg = with_fixed ? 0 : 1;
  library([&] {
    U3VGRP(&block_.neq, &block_.ny, &nz, pat.irow.data(), pat.icol.data(), vars_.vattr.data(),
           &rowoff, &ifxflg, &nbvgrp, &ierr);
  });
  if (ierr != 0 || nbvgrp == 0)
    throw Fault("the column grouping failed (U3VGRP IERR " + std::to_string(ierr) + ")");
  library([&] { U3NU_PUT_NBVGRP(&nubead, &nbvgrp, &ierr); });
  grouped_ = pat.id;
  grouped_with_fixed_ = with_fixed;
}

void NumericLayer::jacobian(std::vector<double> &x, const Pattern &pat, bool with_fixed,
                            std::vector<double> &vjac) {
  group(pat, with_fixed);
  std::int64_t nbgrp = 0, icallf = 0, ierr = 0;
  library([&] { U3NU_GET_NBVGRP(&nubead, &nbgrp, &ierr); });
  GuardedArray<double> f;
  f.fill(static_cast<std::size_t>(block_.neq), 0.0);
  std::fill(vjac.begin(), vjac.end(), 0.0);
  reverse(x, f, icallf, "numerical Jacobian", "U3NJAC", [&] {
    library([&] {
      U3NJAC(&nbgrp, x.data(), vars_.scl.data(), vars_.vattr.data(), f.data(), pat.icol.data(),
             pertol.data(), &persiz, vjac.data(), &icallf, &ierr);
    });
    return ierr;
  });
}

}  // namespace u3run
