// component_id.hpp: the ID of a component as the engine's ID tables hold it.
//
// The ID of conventional component k is the two packed words
// IB(W2 + 2k - 1), IB(W2 + 2k), W2 being word 2 of DMS_IPOFF4; that of
// component l of the second list IB(W4 + 2l - 1), IB(W4 + 2l), W4 being
// word 4.  The lists have words 1 and 2 of DMS_NCOMP components.
#ifndef U3_FRAME_COMPONENT_ID_HPP
#define U3_FRAME_COMPONENT_ID_HPP

#include <array>

#include "u3frame.hpp"

namespace u3 {

enum class ComponentList { conventional, second };

// The number of components of LIST.
inline fint component_count(ComponentList list) {
  return cword(DMS_NCOMP, list == ComponentList::conventional ? 1 : 2);
}

// The ID table of LIST: its count and place read once, so that the IDs of
// many components are read through one PlexView.  The place is a plex index:
// a table made before an engine call is made again after it, as a view is.
class ComponentIdTable {
 public:
  explicit ComponentIdTable(ComponentList list)
      : count_(component_count(list)),
        off_(cword(DMS_IPOFF4, list == ComponentList::conventional ? 2 : 4)) {}

  // Whether K is the index of one of the list's components.
  bool has(fint k) const { return k >= 1 && k <= count_; }

  // The two packed words of the ID of component K (has(K)) through V.
  std::array<fint, 2> words(const PlexView &v, fint k) const {
    const fint *w = &v.IB(off_ + 2 * k - 1);
    return {w[0], w[1]};
  }

 private:
  fint count_, off_;
};

// The two packed words of the ID of component K (1-based) of LIST, read
// now; two blank words when K is not one of the list's components.
inline std::array<fint, 2> component_id_words(ComponentList list, fint k) {
  const ComponentIdTable table(list);
  if (!table.has(k)) return {kBlankWord, kBlankWord};
  const PlexView v;
  return table.words(v, k);
}

}  // namespace u3

#endif  // U3_FRAME_COMPONENT_ID_HPP
