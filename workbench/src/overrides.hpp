// overrides.hpp: fields of a case given on the command line (--set FIELD=VALUE, and the points
// of --sweep), applied to the case's TOML tree before it is checked, so that an overridden
// field is checked as the file's own are; a fault in one is said with the option that gave it.
#ifndef U3RUN_OVERRIDES_HPP
#define U3RUN_OVERRIDES_HPP

#include <toml++/toml.h>

#include <map>
#include <string>
#include <vector>

namespace u3run {

// FIELD: a path into the case, keys joined by '.' and elements of an array as [N], numbered
// from 1 as u3run's messages number them (inlets[1].t, block.params.dp); VALUE: a TOML value
// (20000, "both", [1, 2], { WATER = 0.5 }), or else taken as a text; ORIGIN: the option that
// gave it, for the messages ("--set inlets[1].t=350").
struct Override {
  std::string field, value, origin;
};

// The nodes that overrides put into a tree, each with its option's ORIGIN.
using Origins = std::map<const toml::node *, std::string>;

// "FIELD=VALUE" of --set split at its first '='; CaseError when there is none or FIELD is
// empty.
Override parse_set(const std::string &arg);

// Sets each override's field in ROOT, in their order (a later one wins), making the tables
// and arrays on its path that are missing; an element may be added at the end of an array
// (inlets[3] of two inlets).  ORIGINS gets every node put in.  CaseError, naming the option,
// for a path that cannot be followed: not a path, through a value that is not a table or an
// array, an element number of 0 or beyond the end.
void apply_overrides(toml::table &root, const std::vector<Override> &overrides, Origins &origins);

// A number written back to full precision: the shortest text that reads back as V, in plain
// digits from 1e-5 to 1e16 (200000, 0.001), else with an exponent (1e+20).
std::string round_trip(double v);

}  // namespace u3run

#endif
