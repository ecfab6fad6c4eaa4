// packtext.hpp: text in the engine's 4-characters-per-word form.
//
// A packed text is an array of words, each holding four characters in its
// first four bytes; word i stands for characters 4i-3 to 4i of the text.
// A word is written as its four characters followed by four blanks, and
// read by its first four bytes only.
#ifndef U3_BASE_PACKTEXT_HPP
#define U3_BASE_PACKTEXT_HPP

#include <span>
#include <string_view>

#include "u3frame.hpp"

namespace u3 {

// Characters 4i-3 to 4i of STR into word i, for every word of WORDS; blanks
// stand for the positions beyond the end of STR.
void pack_text(std::string_view str, std::span<fint> words);

// STR blanked, then the characters of WORDS stored from its start; what
// does not fit into STR is dropped.
void unpack_text(std::span<const fint> words, std::span<char> str);

// Which occurrence of the marker a cut looks for.
enum class Marker { first, last };

// DST <- SRC (all words, bit for bit), then, when MARKER occurs in the
// packed text, DST becomes the text that follows the chosen occurrence,
// moved to the start and filled with blanks.  SRC and DST have the same
// size; they may be the same array.
void cut_after_marker(char marker, Marker which, std::span<const fint> src, std::span<fint> dst);

// The same with the marker the first character of CH (U3TRIM_LOFC,
// U3TRIM_ROFC): an empty CH occurs nowhere, and DST is the plain copy.
void cut_after_marker(std::string_view ch, Marker which, std::span<const fint> src,
                      std::span<fint> dst);

// STR blanked, then the characters of the text that cut_after_marker makes
// of WORDS stored from its start (the same as that cut followed by
// unpack_text, without a copy of the words).
void unpack_after_marker(char marker, Marker which, std::span<const fint> words,
                         std::span<char> str);

}  // namespace u3

#endif  // U3_BASE_PACKTEXT_HPP
