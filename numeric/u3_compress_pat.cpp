// U3_COMPRESS_PAT: a pattern without the entries of fixed variables, in place.
#include "npat.hpp"
#include "u3util.h"
#include "contain.hpp"

extern "C" void U3_COMPRESS_PAT(const int64_t vattr[], int64_t irow[], int64_t icol[],
                                int64_t *nnz) try {
  u3::npat::compress(vattr, irow, icol, *nnz);
} catch (...) {
  u3::escaped("U3_COMPRESS_PAT");
}
