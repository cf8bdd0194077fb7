#pragma once
// Outside text (a token of a data file, a name, a word of a script or a recording, a line of
// a file) as a message quotes it: short, on one line and readable whatever bytes it holds.
// Every message that quotes such text goes through here.

#include <cstddef>
#include <string>
#include <string_view>

namespace wr {

// How many characters of a text a message shows at most.
inline constexpr std::size_t kExcerptLength = 80;

// `text` in double quotes: a quote and a backslash get a backslash before them; newline,
// return and tab are \n, \r and \t; any other control character (C0, DEL, C1) and every byte
// that is not part of valid UTF-8 is \xHH (two uppercase hex digits per byte). Valid UTF-8
// stays as it is. When the shown text would be longer than `limit` characters (an escape
// counts as its length, a UTF-8 character as one) it is cut there, at a whole character,
// and the quote is followed by "… (N bytes)", N being the length of the whole text.
std::string excerpt(std::string_view text, std::size_t limit = kExcerptLength);

// The same, but a plain word is shown bare: one that is not empty, fits in `limit` and holds
// only printable characters other than blanks, quotes and backslashes ("Space", "@Player").
std::string excerptWord(std::string_view text, std::size_t limit = kExcerptLength);

}  // namespace wr
