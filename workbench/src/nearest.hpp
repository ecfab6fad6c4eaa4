// nearest.hpp: what to say of a name that is not known, for the messages
// that refuse one (a field, a component, a variable).
#ifndef U3RUN_NEAREST_HPP
#define U3RUN_NEAREST_HPP

#include <string>
#include <vector>

namespace u3run {

// " (did you mean 'NAME'?)" for the candidate closest to WORD by edit
// distance (insertions, deletions, substitutions; letter case ignored) when
// it is near enough to be a slip of the keyboard: at most 2 edits and fewer
// than half of WORD's length (the first of equally near ones); and when
// KNOWN_AS is given and there are at most 12 candidates, all of them, as in
// " (did you mean 'WATER'? the case's components: WATER, METHANOL)".  ""
// when there is nothing to say.
std::string suggestion(const std::string &word, const std::vector<std::string> &candidates,
                       const std::string &known_as = "");

}  // namespace u3run

#endif  // U3RUN_NEAREST_HPP
