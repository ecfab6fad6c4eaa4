// nu_message.hpp: the messages of the numerical-derivative routines.
//
// One numbered text under a routine's name in two packed words ("u3vg"
// "rp"), asked of the engine's gate at level 1 with the stream utilities'
// diagnostic level and marker (words 7 and 2 of PPEXEC_USER); when it
// passes, the text goes after six blanks into line 1 of the engine's buffer
// and that one line is printed.  No code line, no empty line after it.
#ifndef U3_NUMERIC_NU_MESSAGE_HPP
#define U3_NUMERIC_NU_MESSAGE_HPP

#include <string_view>

#include "u3frame.hpp"

namespace u3::numeric {

void message(std::string_view name1, std::string_view name2, fint number, std::string_view text);

}  // namespace u3::numeric

#endif  // U3_NUMERIC_NU_MESSAGE_HPP
