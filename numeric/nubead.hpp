// nubead.hpp: the numeric-layer bead, which keeps a block's settings for
// numerical derivatives and their comparison with analytic ones.
//
// Three beads of the plex, made inside the simulation-bead brackets; the
// number of the main bead is the caller's handle:
//   main bead (INTEGER, 9 words): 1 number of the tag bead, 2 numflg,
//     3 cmpflg, 4 imovez, 5 nbvgrp (the variable grouping bead, 0 for none),
//     6 fpr3nu, 7 fpmodl, 8 fpmdl1 (function pointers, opaque words),
//     9 number of the parameter bead.
//   parameter bead (REAL, 5 words): persiz, zertol, zmvtol, cjrtol, cjztol.
//   tag bead (INTEGER, 7 words): 6, then "USER3M N. L. BEAD V1.0  " in six
//     packed words.
// A handle is valid when it names a bead of at least 9 words whose word 1
// names a bead spelling the tag.  Only bead numbers are kept; every bead is
// located again at each use.
#ifndef U3_NUMERIC_NUBEAD_HPP
#define U3_NUMERIC_NUBEAD_HPP

#include <array>
#include <string_view>

#include "u3frame.hpp"

namespace u3::nubead {

constexpr std::string_view kTag = "USER3M N. L. BEAD V1.0  ";

// Words of the main bead.
constexpr fint kTagBead = 1;
constexpr fint kParamBead = 9;
constexpr fint kMainWords = 9;
constexpr fint kParamWords = 5;
constexpr fint kTagWords = 7;

// The integer fields, by their word in the main bead.
enum class Field : fint { numflg = 2, cmpflg = 3, imovez = 4, nbvgrp = 5, fpr3nu = 6, fpmodl = 7, fpmdl1 = 8 };
// The real fields, by their word in the parameter bead.
enum class Param : fint { persiz = 1, zertol = 2, zmvtol = 3, cjrtol = 4, cjztol = 5 };

// IERR of a routine given a handle that is not valid.
constexpr fint kNotValid = 2;
// IERR of a creation whose allocation the engine refused.
constexpr fint kNoRoom = -1;

struct Created {
  fint ibead = 0;
  fint ierr = 0;
};
// A new numeric-layer bead with every default.  When the engine refuses an
// allocation nothing is left behind: handle 0, IERR kNoRoom.
Created create();

// Whether IBEAD is a valid numeric-layer bead.
bool valid(fint ibead);

struct Authentication {
  bool valid = false;
  bool located = false;  // the main bead could be located: IERR is set to 0
};
Authentication authenticate(fint ibead);

// Releases the numeric-layer bead with its grouping bead: 0, or kNotValid
// and nothing released.
fint destroy(fint ibead);

// 1 when IBEAD is valid and numflg or cmpflg is not 0, else 0.
fint is_used(fint ibead);

// Stores V, unchecked: 0, or kNotValid and nothing written.
fint set(fint ibead, Field f, fint v);
fint set(fint ibead, Param p, double v);
// Stores NBVGRP in word 5, releasing first the grouping bead held there
// when it is another one.
fint put_nbvgrp(fint ibead, fint nbvgrp);

// Reads a field into V: 0, or kNotValid and V untouched.
fint get(fint ibead, Field f, fint &v);

struct Public {
  fint numflg = 0, cmpflg = 0, imovez = 0;
  double persiz = 0, zertol = 0, zmvtol = 0, cjrtol = 0, cjztol = 0;
};
// The eight public parameters: 0, or kNotValid and P untouched.
fint get_public(fint ibead, Public &p);

// ---- option names -------------------------------------------------------

enum class Option { numflg, cmpflg, imovez };
struct Code {
  fint ival = 0;
  fint ierr = 0;  // 0 when the name is in the table, 1 when not
};
// The code of the option named by the two packed words NAME.
Code option_code(Option o, const fint name[2]);

// ---- calls through the engine -------------------------------------------

// The address of R3NUML as the engine resolves it with A1 and A4.
fint resolve_r3numl(const fint *a1, fint *a4);

// A model call of 73 references forwarded into the engine's call form.
constexpr int kModelArgs = 73;
void forward_model_call(const std::array<void *, kModelArgs> &a);

}  // namespace u3::nubead

#endif  // U3_NUMERIC_NUBEAD_HPP
