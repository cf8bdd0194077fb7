/*
 * Cuts script text into numbered lines of words, and can put a range of words back together.
 * Splitting goes over the text line by line and over each line character by character, stopping at
 * the first quote left open.
 */
#include "platform/headless/script.hpp"

namespace wr::headless {

bool splitScript(const std::string& text, std::vector<Line>& lines, std::string& error) {
    int number = 0;
    std::size_t pos = 0;
    // A text ending in a newline gives one last empty line, which is dropped for having no words.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();

        Line line;
        line.number = number;
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            if (c == '#') break;
            Word w;
            if (c == '"') {
                w.quoted = true;
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    // Only a quote or a backslash can be escaped; before other characters the
                    // backslash stays in the word.
                    if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
                        w.text += raw[i + 1];
                        i += 2;
                    } else if (raw[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        w.text += raw[i++];
                    }
                }
                if (!closed) {
                    error = "line " + std::to_string(number) + ": a quote is not closed";
                    return false;
                }
            } else {
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') w.text += raw[i++];
            }
            // A closing quote ends the word at once, so `"a"b` gives two words, while `a#b` is a
            // single one.
            line.words.push_back(std::move(w));
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return true;
}

// `to` itself is left out, and one past the end stops at the last word.
std::string joinWords(const std::vector<Word>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        if (words[i].quoted) {
            out += '"' + words[i].text + '"';
        } else {
            out += words[i].text;
        }
    }
    return out;
}

}  // namespace wr::headless
