#pragma once
// The one way our data files are written, so that a diff shows what changed and nothing else.
//
// Two spaces of indent, keys in the order the file gives them. A list or object goes on one
// line when that line (with its indent, key and comma) fits in `kWidth` columns; else it is
// broken with one key or item per line, and the same rule applies inside. The top-level object
// and its lists of objects (a file's "objects") are always broken: one object per line.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace wr::dataformat {

inline constexpr std::size_t kWidth = 110;

// The canonical text of `doc`, ending in a newline. `doc` nests no deeper than our data
// files may (the caller checks the text first).
std::string canonical(const nlohmann::ordered_json& doc);

// Parses `text` keeping key order. Fills `error` (one line) and returns false for text that is
// not valid JSON, nests too deep or gives one key twice in an object (which would be lost).
bool parseData(const std::string& text, nlohmann::ordered_json& out, std::string& error);

}  // namespace wr::dataformat
