#pragma once
// Lines of a scenario script, split into words. A word may be written in double quotes to
// hold spaces; `""` is the empty word.

#include <string>
#include <vector>

namespace wr::headless {

struct Word {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;
    std::vector<Word> words;
};

// Splits a script into its non-empty lines; `#` outside quotes starts a comment. On a
// quote left open, returns false and names the line in `error`.
bool splitScript(const std::string& text, std::vector<Line>& lines, std::string& error);

// Joins words back into one text, re-quoting quoted words.
std::string joinWords(const std::vector<Word>& words, std::size_t from, std::size_t to);

}  // namespace wr::headless
