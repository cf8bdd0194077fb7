#pragma once
// How deep the arrays and objects of a JSON text nest, found by a plain scan of its brackets
// before any parser sees it. A parser keeps its own stack, but walking, printing or
// destroying what it built recurses once per level, so a hostile text nested a hundred
// thousand levels deep would overflow the call stack further on.

#include <cstddef>
#include <optional>
#include <string_view>

namespace wr {

// The offset of the bracket with which `text` first opens an array or object deeper than
// `limit` levels; none when it never does. Brackets inside strings do not count, and a stray
// closing bracket is left for the parser to report. One pass, no recursion, and it stops at
// the first bracket too deep.
std::optional<std::size_t> firstTooDeep(std::string_view text, std::size_t limit);

}  // namespace wr
