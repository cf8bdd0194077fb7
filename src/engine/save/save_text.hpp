#pragma once
// The save document: the whole Store as one JSON text, the same on every platform (a file on
// the desktop, save_file.hpp; local storage in a browser).
//
//   {
//     "format": "whisker-run-save",
//     "version": 1,
//     "values": {
//       "HighScore": {"float": 58},
//       "gas": {"string": "bukandorun"},
//       "nyawakucing": {"int": 2}
//     }
//   }
//
// One value per line, keys in byte order. A float is written in the shortest decimal text that
// reads back as the same 32-bit float (9 is 9, 0.1 is 0.1, one third is 0.33333334; negative
// zero is -0.0). Any JSON number is read as the float nearest to it (a whole number too), so
// the long texts older versions wrote (8.999999046325684) read as they always did. The store
// holds finite numbers only: a number outside the float range (1e39, or 1e999, which reads as
// an infinity) and the strings "nan", "inf" and "-inf" (which older versions wrote for NaN
// and the infinities) are wrong values like any other.
//
// A text is only taken as a save when every part of it is understood: nesting of at most
// kMaxSaveNesting arrays and objects (checked by a plain bracket scan before parsing, so a
// hostile text cannot exhaust the stack), every value one {"int"|"float"|"string": value}
// object with a value of that JSON type, and every key the game knows (state/save_keys.hpp)
// stored with the type the game reads it as. A key the game does not know is kept as it is
// when its value is sound. Anything else makes the text corrupt as a whole: reading only the
// parts we understand and then saving would overwrite the rest.

#include <span>
#include <string>
#include <string_view>

#include "engine/save/store.hpp"
#include "engine/save/key_info.hpp"

namespace wr {

// The deepest nesting of arrays and objects a save may hold. A save needs three (the
// document, "values", one value); the rest is room for members added by hand.
inline constexpr int kMaxSaveNesting = 32;

// Reads the text of a save into `values`. `known` lists keys with the one type the game
// reads each as; a known key holding another type makes the text unreadable. On failure
// returns false with one line (no newline) in `problem`; `values` may then hold a part of the
// text. Never throws but for allocation failure; never recurses deeper than kMaxSaveNesting.
bool readSaveText(std::string_view text, std::span<const keys::KeyInfo> known, Store::Map& values,
                  std::string& problem);

// The text of a save holding `values`, as SaveFile::save writes it. Returns false with the
// reason in `problem` when a key or string is not valid UTF-8, or a float is not finite.
bool writeSaveText(const Store::Map& values, std::string& out, std::string& problem);

}  // namespace wr
