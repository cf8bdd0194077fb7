#pragma once
// Lines of a scenario script, split into words. A word may be written in double quotes to
// hold spaces; `""` is the empty word.
//
// A comment runs to the end of the line. It starts with a `#` that begins the line (after
// optional blanks), or with a `#` followed by a blank or the end of the line; any other `#`
// is part of a word, so `#Player` is a reference to an object by its tag.

#include <span>
#include <string>
#include <vector>

namespace wr::scenario {

struct Word {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;
    std::vector<Word> words;
};

// Splits a script into its non-empty lines. On a quote left open, returns false and names
// the line in `error`.
bool splitScript(const std::string& text, std::vector<Line>& lines, std::string& error);

// Joins words back into one text, re-quoting quoted words.
std::string joinWords(std::span<const Word> words);

}  // namespace wr::scenario
