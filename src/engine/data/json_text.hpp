#pragma once
// Checks on the raw text of a data file, before any JSON parser sees it.
//
// The parser keeps its own stack, but printing or walking a parsed value recurses once per
// level of nesting, so a file nested a hundred thousand levels deep would overflow the call
// stack further on. Data files are therefore refused when they nest deeper than
// `kMaxJsonNesting` lists and objects; ours nest about eight levels.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wr {

inline constexpr std::size_t kMaxJsonNesting = 100;

// A place in a text, both counted from 1; a column counts bytes.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The line and column of byte `offset` of `text` (an offset past the end gives the end).
TextPlace placeOf(std::string_view text, std::size_t offset);

// Where `text` first opens a list or object deeper than `limit` levels, if it does. Brackets
// inside strings do not count. One pass, no recursion.
std::optional<TextPlace> tooDeep(std::string_view text, std::size_t limit = kMaxJsonNesting);

// The first key that one object of `text` gives twice (as written, escapes and all), and
// where it is given again. A JSON parser keeps only one of the two; data must not say a thing
// twice. One pass; expects text that nests no deeper than `tooDeep` allows.
struct RepeatedKey {
    std::string key;
    TextPlace at;
};
std::optional<RepeatedKey> repeatedKey(std::string_view text);

// "line L, column C"
std::string describe(TextPlace p);

}  // namespace wr
