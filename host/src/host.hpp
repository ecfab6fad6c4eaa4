// host.hpp: what the stand-in's parts share besides the plex: output lines,
// common-block defaults and the reset of each part's state.
#ifndef U3HOST_HOST_HPP
#define U3HOST_HOST_HPP

#include <cstdint>
#include <string_view>

// The stand-in's internals are not exported (nor interposable), so that
// calls between them stay direct.
#define U3HOST_HIDDEN __attribute__((visibility("hidden")))

namespace u3host::detail {

// Unit numbers are the low 32 bits of the word that holds them.
inline std::int32_t unit_of(std::int64_t w) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(w)));
}

// One line to an output unit: captured, appended to a file, or written to
// standard output.
U3HOST_HIDDEN void write_line(std::int32_t unit, std::string_view line);

// The common blocks at their load-time values.
U3HOST_HIDDEN void set_common_defaults();

// Each part back to its load state.
U3HOST_HIDDEN void reset_messages();
U3HOST_HIDDEN void reset_units();
U3HOST_HIDDEN void reset_calls();
U3HOST_HIDDEN void reset_problem();
U3HOST_HIDDEN void reset_eo_objects();

}  // namespace u3host::detail

#endif  // U3HOST_HOST_HPP
