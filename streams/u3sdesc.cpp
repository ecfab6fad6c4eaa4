// U3SDESC: the stream descriptors of a block over all components.
#include "base/message.hpp"
#include "sdesc_build.hpp"
#include "u3util.h"
#include "contain.hpp"

namespace u3 {

void sdesc(const int64_t &nmin, const int64_t &nqin, const int64_t &nmout, const int64_t &nqout,
           const int64_t &nsubst, const int64_t subtype[], const int64_t idmin[],
           const int64_t idqin[], const int64_t idmout[], const int64_t idqout[],
           int64_t descmin[], int64_t descqin[], int64_t descmout[], int64_t descqout[]) {
  const u3::StreamSet s{nmin, nqin, nmout, nqout, idmin, idqin, idmout, idqout,
                        descmin, descqin, descmout, descqout};
  // With no flag to report it, a failed build says so on a line of its own.
  // After a refused allocation the descriptors are written, but name a slot
  // that does not resolve: every routine that takes them refuses them.
  const u3::fint built =
      u3::sdesc_build(s, nsubst, subtype, u3::Subset{true, 0, nullptr}, nullptr);
  if (built == u3::kBuildUnregistered)
    u3::inconsistency({"!! u3sdesc: ", "the component subset was not registered; the "
                                       "descriptors built name no subset"});
  else if (built != 0)
    u3::inconsistency(
        {"!! u3sdesc: ", "the component subset was not registered; no descriptors built"});
}

}  // namespace u3

extern "C" void U3SDESC(const int64_t *nmin, const int64_t *nqin, const int64_t *nmout,
                        const int64_t *nqout, const int64_t *nsubst, const int64_t subtype[],
                        const int64_t idmin[], const int64_t idqin[], const int64_t idmout[],
                        const int64_t idqout[], int64_t descmin[], int64_t descqin[],
                        int64_t descmout[], int64_t descqout[]) try {
  u3::sdesc(*nmin, *nqin, *nmout, *nqout, *nsubst, subtype, idmin, idqin, idmout, idqout, descmin,
            descqin, descmout, descqout);
} catch (...) {
  u3::escaped("U3SDESC");
}
