// nu_message.cpp: the messages of the numerical-derivative routines.
#include "nu_message.hpp"

#include <string>

#include "base/message.hpp"

namespace u3::numeric {

void message(std::string_view name1, std::string_view name2, fint number, std::string_view text) {
  GateArgs gate{{pack4(name1), pack4(name2)}, 1, number, cword(PPEXEC_USER, 7), cword(PPEXEC_USER, 2)};
  std::string line(kMsgIndent, ' ');
  line += text;
  // The view is taken after the append, since growing the string may move its characters; line
  // must stay alive and unchanged until emit returns.
  const std::string_view lines[] = {line};
  emit(gate, lines);
}

}  // namespace u3::numeric
