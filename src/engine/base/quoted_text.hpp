#pragma once
// A text as messages, recordings and the scenario driver show it.

#include <string>
#include <string_view>

namespace wr {

// `text` in double quotes and on one line whatever it holds: a quote and a backslash get a
// backslash before them, newline, return and tab are written \n, \r and \t, any other
// control byte \xHH (two lowercase hex digits). Other bytes, UTF-8 included, stay as they
// are. Replays read these escapes back (replay.hpp), so they must not change.
std::string quotedText(std::string_view text);

}  // namespace wr
