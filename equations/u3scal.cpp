// U3SCAL: the largest magnitudes of a block's stream data, three quantities and a fourth of 1.0.
#include <cmath>
#include <span>

#include "u3frame.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {
namespace {

struct stream_maxima {
  double smax1, smax2, smax3, smax4;
};

// The largest absolute value of M and the values of V.  A NaN is not a
// magnitude and leaves M as it is.
double largest_magnitude(double m, std::span<const double> v) {
  for (double x : v) m = std::fmax(m, std::fabs(x));
  return m;
}

// Each maximum starts at 0.0, so that a maximum over nothing is 0.0; the
// second takes the information-stream values with the second quantities.
stream_maxima largest_magnitudes(std::span<const double> vmin1, std::span<const double> vmin2,
                                 std::span<const double> vmin3, std::span<const double> vqin,
                                 std::span<const double> vmout1, std::span<const double> vmout2,
                                 std::span<const double> vmout3, std::span<const double> vqout) {
  stream_maxima m{0.0, 0.0, 0.0, 1.0};
  m.smax1 = largest_magnitude(largest_magnitude(m.smax1, vmin1), vmout1);
  for (auto v : {vmin2, vqin, vmout2, vqout}) m.smax2 = largest_magnitude(m.smax2, v);
  m.smax3 = largest_magnitude(largest_magnitude(m.smax3, vmin3), vmout3);
  return m;
}

}  // namespace
}  // namespace u3

// Arguments 5, 7 and 12 are not read.  A count of 0 or less reads nothing of
// its arrays.  The maxima are written after every value is read.
namespace u3 {

void scal(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
          const double vmin1[], const double vmin2[], const double vmin3[], const double vqin[],
          const double vmout1[], const double vmout2[], const double vmout3[],
          const double vqout[], double &smax1, double &smax2, double &smax3, double &smax4) {
  const std::size_t nmi = u3::fcount(nmin), nqi = u3::fcount(nqin);
  const std::size_t nmo = u3::fcount(nmout), nqo = u3::fcount(nqout);
  const u3::stream_maxima m = u3::largest_magnitudes(
      {vmin1, nmi}, {vmin2, nmi}, {vmin3, nmi}, {vqin, nqi}, {vmout1, nmo}, {vmout2, nmo},
      {vmout3, nmo}, {vqout, nqo});
  smax1 = m.smax1;
  smax2 = m.smax2;
  smax3 = m.smax3;
  smax4 = m.smax4;
}

}  // namespace u3

extern "C" void U3SCAL(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                       const int64_t *nqout, const u3_any *, const double vmin1[], const u3_any *,
                       const double vmin2[], const double vmin3[], const double vqin[],
                       const double vmout1[], const u3_any *, const double vmout2[],
                       const double vmout3[], const double vqout[], double *smax1, double *smax2,
                       double *smax3, double *smax4) try {
  u3::scal(*nmin, *nqin, *nmout, *nqout, vmin1, vmin2, vmin3, vqin, vmout1, vmout2, vmout3, vqout,
           *smax1, *smax2, *smax3, *smax4);
} catch (...) {
  u3::escaped("U3SCAL");
}
