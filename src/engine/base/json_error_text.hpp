#pragma once
// The JSON parser's words for what is wrong with a text, fit for a one-line message. The
// parser (nlohmann/json) writes "[json.exception.parse_error.101] parse error at line 1,
// column 5: syntax error while parsing value - invalid literal; last read: 'TOKEN'; expected
// ..." where TOKEN is the whole bad token as it was read, which may be megabytes of any bytes.

#include <string>
#include <string_view>

namespace wr {

// `what` without the "[json.exception...] " tag, with the token after "last read: " as an
// excerpt (excerpt.hpp). The text before and after it is the parser's own words; a message
// in another form is shown as an excerpt of 200 characters.
std::string jsonErrorText(std::string_view what);

}  // namespace wr
