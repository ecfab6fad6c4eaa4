// U3NS: a model call of 73 references forwarded into the engine's call form of 80.
#include "nubead.hpp"
#include "u3util.h"
#include "contain.hpp"

// Gathers 73 untyped references into one braced list and hands it to the engine in a single call.
// None is dereferenced or checked here, so the addresses go on exactly as the caller passed them.
// There is no error argument, so the handler can only be given the routine's name.
extern "C" void U3NS(u3_any *a1, u3_any *a2, u3_any *a3, u3_any *a4, u3_any *a5, u3_any *a6,
                     u3_any *a7, u3_any *a8, u3_any *a9, u3_any *a10, u3_any *a11, u3_any *a12,
                     u3_any *a13, u3_any *a14, u3_any *a15, u3_any *a16, u3_any *a17, u3_any *a18,
                     u3_any *a19, u3_any *a20, u3_any *a21, u3_any *a22, u3_any *a23, u3_any *a24,
                     u3_any *a25, u3_any *a26, u3_any *a27, u3_any *a28, u3_any *a29, u3_any *a30,
                     u3_any *a31, u3_any *a32, u3_any *a33, u3_any *a34, u3_any *a35, u3_any *a36,
                     u3_any *a37, u3_any *a38, u3_any *a39, u3_any *a40, u3_any *a41, u3_any *a42,
                     u3_any *a43, u3_any *a44, u3_any *a45, u3_any *a46, u3_any *a47, u3_any *a48,
                     u3_any *a49, u3_any *a50, u3_any *a51, u3_any *a52, u3_any *a53, u3_any *a54,
                     u3_any *a55, u3_any *a56, u3_any *a57, u3_any *a58, u3_any *a59, u3_any *a60,
                     u3_any *a61, u3_any *a62, u3_any *a63, u3_any *a64, u3_any *a65, u3_any *a66,
                     u3_any *a67, u3_any *a68, u3_any *a69, u3_any *a70, u3_any *a71, u3_any *a72,
                     u3_any *a73) try {
  // Position is all that identifies an argument: a1 goes first and a73 last. The references share
  // one type, so two swapped names would still compile and reach the model in the wrong places.
  // The rows hold 20, 18, 18 and 17 names, 73 together.
  u3::nubead::forward_model_call({
      a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20,
      a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34, a35, a36, a37, a38,
      a39, a40, a41, a42, a43, a44, a45, a46, a47, a48, a49, a50, a51, a52, a53, a54, a55, a56,
      a57, a58, a59, a60, a61, a62, a63, a64, a65, a66, a67, a68, a69, a70, a71, a72, a73});
} catch (...) {
  u3::escaped("U3NS");
}
