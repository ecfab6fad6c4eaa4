// attr_name.hpp: the EO variable names of component attributes, and where
// a named value lies among an attribute's values.
//
// A name stands for an attribute value when it holds one of six keywords;
// the character right after the keyword is skipped, the fields follow
// separated by commas, and the last ends at the next ")":
//   CATSCALAR(attr)              catalyst, position 0
//   CATSITE(site,attr)           catalyst, site - 1
//   POLSCALAR(attr)              polymer,  0
//   POLSEG(seg,attr)             polymer,  L - 1
//   POLSITESEG(seg,site,attr)    polymer,  (site - 1) * S + L - 1
//   POLSITE(site,attr)           polymer,  site - 1
// with L the segment's place in the segment list (1-based) and S the
// number of segments.  Attribute and segment IDs are 8 characters, cut or
// blank-padded; a site is an integer, blanks around it allowed.
#ifndef U3_EO_ATTR_NAME_HPP
#define U3_EO_ATTR_NAME_HPP

#include <array>
#include <optional>
#include <string_view>

#include "u3frame.hpp"

namespace u3::attr {

enum class Keyword { none, catscalar, catsite, polscalar, polseg, polsiteseg, polsite };

// The two passes over a variable list: the catalyst group's keywords, then
// the polymer group's.
enum class Pass { catalyst, polymer };

using Id8 = std::array<char, 8>;

struct Fields {
  Keyword keyword = Keyword::none;
  // Every field there (the commas and the closing parenthesis found) and
  // the site, where there is one, an integer.
  bool complete = false;
  Id8 attribute;  // as far as it was read: blank when the name ends before it
  Id8 segment;
  fint site = 0;
};

// The keyword of NAME for PASS, first found in the order the pass tests
// them (catalyst: CATSCALAR, CATSITE; polymer: POLSCALAR, POLSEG,
// POLSITESEG, POLSITE), and its fields.
Fields parse_name(std::string_view name, Pass pass);

// Whether the keyword has a segment field, and a site field.
bool has_segment(Keyword k);
bool has_site(Keyword k);

// The position of the value named by F among an attribute's NVALUES
// values, the segment being L of S: none when it lies outside them (a site
// below 1 or beyond the values, L outside 1..S, or a position that does not
// fit).
std::optional<fint> value_position(const Fields &f, fint l, fint s, fint nvalues);

}  // namespace u3::attr

#endif  // U3_EO_ATTR_NAME_HPP
