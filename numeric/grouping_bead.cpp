// grouping_bead.cpp: the release of a variable grouping bead.
#include "grouping_bead.hpp"

#include "bead.hpp"

namespace u3::vgrp {

namespace {

// Releases IBEAD when it names a bead now: a word read from a bead may name
// one that is gone.
void release_alive(fint ibead) {
  if (bead::locate(ibead) > 0) bead::release(ibead);
}

}  // namespace

bool release(fint nbgrp) {
  if (bead::locate(nbgrp) == 0) return false;
  // Both words are read before anything goes: no bead is looked at after
  // its release.
  const fint list = bead::word(nbgrp, kGroupList);
  const fint pointers = bead::word(nbgrp, kRowPointers);
  if (list != nbgrp) release_alive(list);
  if (pointers != nbgrp) release_alive(pointers);
  release_alive(nbgrp);
  return true;
}

}  // namespace u3::vgrp
