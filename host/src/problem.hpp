// problem.hpp: what the stand-in's problem parts (components, groups,
// streams, blocks, the flash) share: 8-character IDs in packed words, the
// problem's component data, and the reset of their state.
#ifndef U3HOST_PROBLEM_INTERNAL_HPP
#define U3HOST_PROBLEM_INTERNAL_HPP

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host.hpp"
#include "u3host.hpp"
#include "u3host_problem.hpp"

namespace u3host::detail {

// An 8-character ID, blank-padded.
using Id8 = std::string;

// TEXT blank-padded to 8 characters.  An empty text, or one longer than 8
// characters, is refused with std::invalid_argument (WHAT names it).
U3HOST_HIDDEN Id8 make_id(std::string_view text, const char *what);

// The 8 characters of an ID held in two packed words; blanks for a null pointer.
inline Id8 id_of_words(const std::int64_t *w) { return unpacked_text(w, 2); }

inline std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The data of the problem's conventional components, in their order, when
// they were stated by set_problem_components and still are the components
// of the problem (NCOMP and the ID table unchanged since); empty otherwise.
U3HOST_HIDDEN std::vector<const ComponentData *> problem_component_data();

// Completes a material stream vector SUB (substream at word 1) from its
// NCOMP flows, T and P: total flow, enthalpy, phase fractions, density and
// molecular weight by a TP flash, the entropy missing.  Without component
// data the flash's words are 0.  A state that the flash refuses (T outside
// kTlow to kThigh, P not above 0, either not finite): std::invalid_argument.
U3HOST_HIDDEN void complete_material(double *sub, std::int64_t ncomp);

// Makes the second list's component table (word 2 of DMS_PPCTBL), entry l
// being component l of the second list.
U3HOST_HIDDEN void set_second_table(const std::vector<std::string> &ids);

// Material streams, those there are and those made from now on, carry N
// words after their vector (the component-attribute area), 0 at first.
// The words a stream had are kept; new ones are 0.
U3HOST_HIDDEN void set_material_extra_words(std::int64_t n);

// Each problem part back to its load state (the plex itself is cleared by
// reset()).
U3HOST_HIDDEN void reset_components();
U3HOST_HIDDEN void reset_polymer();
U3HOST_HIDDEN void reset_streams();
U3HOST_HIDDEN void reset_flash();
// All of them.
U3HOST_HIDDEN void reset_problem_data();

}  // namespace u3host::detail

#endif  // U3HOST_PROBLEM_INTERNAL_HPP
