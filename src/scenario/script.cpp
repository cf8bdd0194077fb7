/*
 * Cuts script text into numbered lines and words in one left-to-right pass, and joins words back
 * into text. splitScript takes one line at a time, skips blanks, asks commentAt whether the rest
 * is a comment, then reads a quoted or a bare word. Lines without words are dropped but still
 * counted, so a Line's number is its place in the text. Lines are appended to the caller's vector,
 * and those before an open quote stay there on failure.
 */
#include "scenario/script.hpp"

namespace wr::scenario {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// A `#` at `i` that starts a comment: first on the line, or followed by a blank or the end.
bool commentAt(const std::string& raw, std::size_t i, bool firstWord) {
    if (raw[i] != '#') return false;
    return firstWord || i + 1 == raw.size() || blank(raw[i + 1]);
}

}  // namespace

bool splitScript(const std::string& text, std::vector<Line>& lines, std::string& error) {
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        // When the text ends in a line break, `pos` lands on text.size() and one last empty line
        // is read, which adds nothing.
        pos = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();

        Line line;
        line.number = number;
        std::size_t i = 0;
        bool comment = false;
        while (i < raw.size() && !comment) {
            if (blank(raw[i])) {
                ++i;
                continue;
            }
            if (commentAt(raw, i, line.words.empty())) break;
            Word w;
            if (raw[i] == '"') {
                w.quoted = true;
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    // A backslash escapes only a quote or another backslash; before any other
                    // character it is kept as it stands.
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
                while (i < raw.size() && !blank(raw[i])) {
                    // `a# b` gives the word `a` and then a comment, while `a#b` stays one word.
                    // The flag is needed because this break leaves only the inner loop.
                    if (!w.text.empty() && commentAt(raw, i, false)) {
                        comment = true;
                        break;
                    }
                    w.text += raw[i++];
                }
            }
            line.words.push_back(std::move(w));
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return true;
}

std::string joinWords(std::span<const Word> words) {
    std::string out;
    for (const Word& w : words) {
        if (!out.empty()) out += ' ';
        if (w.quoted) {
            out += '"' + w.text + '"';
        } else {
            out += w.text;
        }
    }
    return out;
}

}  // namespace wr::scenario
