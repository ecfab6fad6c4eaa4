// output.hpp: files written whole or not at all: the text goes to a
// temporary file beside the target, which is then renamed over it.
#ifndef U3RUN_OUTPUT_HPP
#define U3RUN_OUTPUT_HPP

#include <string>

namespace u3run {

// Writes TEXT to PATH; false (and nothing left behind) when it cannot.
bool write_file_whole(const std::string &path, const std::string &text);

}  // namespace u3run

#endif
