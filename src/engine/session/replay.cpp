/*
 * Writes a game's input as lines of text, reads it back, and compares how the replay ended with
 * how the recording did. ReplayRecorder turns each FrameInput into a ReplayFrame for ReplayWriter,
 * which writes the header at once, holds back empty frames as a count and closes with the state
 * and the number of frames. readReplay takes the lines strictly in that order, replayInput makes a
 * frame into input again, and sameEnd sets describeState's text against the recorded one. Writer
 * and reader share the format, so a change to one needs the same change in the other.
 */
#include "engine/session/replay.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>
#include <variant>

#include "engine/base/check.hpp"
#include "engine/base/excerpt.hpp"
#include "engine/base/fingerprint.hpp"
#include "engine/base/number_text.hpp"
#include "engine/base/quoted_text.hpp"

namespace wr {

namespace {

// The reader compares its whole first line with this, so changing it makes recordings written
// before unreadable.
constexpr std::string_view kFormatLine = "whisker-run-replay 1";

// Comparing bits tells 0.0 from -0.0, which == on floats does not.
std::uint32_t bitsOf(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Positions and saved floats as the file holds them.
std::string recordedFloatText(float value) { return shortestText(value, FloatLayout::Plain); }

// The type word comes first because the reader picks the kind of value by it: an int 3 and a float
// 3 are different saved values. Whatever is neither int nor float must be a string, or std::get
// throws.
std::string recordedValueText(const Store::Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) return "float " + recordedFloatText(*f);
    return "string " + quotedText(std::get<std::string>(v));
}

const char* pointerKind(PointerEvent::Kind k) {
    switch (k) {
        case PointerEvent::Kind::Down: return "down";
        case PointerEvent::Kind::Move: return "move";
        case PointerEvent::Kind::Up: return "up";
    }
    return "down";
}

// Joins a frame's items with single blanks, in a fixed order; lost focus after a change of
// settings gives "mute 0 motion 1 focus". An empty frame would give an empty line, which the
// reader refuses, so the writer counts those as idle instead.
std::string frameLine(const ReplayFrame& f) {
    std::string line;
    auto item = [&line](const std::string& text) {
        if (!line.empty()) line += ' ';
        line += text;
    };
    // Both switches are written even when one changed, since the reader refuses one without the
    // other.
    if (f.settings) {
        item(std::string("mute ") + (f.settings->muted ? "1" : "0"));
        item(std::string("motion ") + (f.settings->reducedMotion ? "1" : "0"));
    }
    // Presses come before releases, each in the order of Key. The frame keeps them as sets, so
    // there is no order between them to lose.
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
        if (f.keys.pressed.test(k)) item("+" + std::string(keyName(static_cast<Key>(k))));
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
        if (f.keys.released.test(k)) item("-" + std::string(keyName(static_cast<Key>(k))));
    }
    for (const PointerEvent& p : f.pointers) {
        item(std::string(pointerKind(p.kind)) + " " + std::to_string(p.pointer) + " " + recordedFloatText(p.at.x) +
             " " + recordedFloatText(p.at.y));
    }
    for (const ReplayClick& c : f.clicks) item("click " + quotedText(c.name) + " " + std::to_string(c.nth));
    if (f.focusLost) item("focus");
    return line;
}

// Words of one line: bare words end at a blank; a quoted word may hold anything escaped.
struct Token {
    // Without its quotes and with its escapes already undone.
    std::string text;
    // Kept so that a quoted "end" is not taken for the keyword, nor a quoted "5" for a number.
    bool quoted = false;
};

// Returns true with no words for an empty line; on false, problem says why and out holds only the
// words before the fault. Only a space parts words: a tab, or a quote in the middle of a bare
// word, belongs to the word.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& problem) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        Token t;
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ') t.text += line[i++];
            out.push_back(std::move(t));
            continue;
        }
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            // i moves on before c is judged, so after the closing quote it already stands on the
            // byte that must be a blank or the end.
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                t.text += c;
                continue;
            }
            // A backslash that ends the line leaves closed false, and the text is reported as not
            // closed.
            if (i >= line.size()) break;
            const char e = line[i++];
            switch (e) {
                case '"': t.text += '"'; break;
                case '\\': t.text += '\\'; break;
                case 'n': t.text += '\n'; break;
                case 'r': t.text += '\r'; break;
                case 't': t.text += '\t'; break;
                case 'x': {
                    unsigned v = 0;
                    const char* first = line.data() + i;
                    // The length is tested before from_chars gets a range of two, which would
                    // otherwise run past the line. \x41 gives the single byte A; \x4g stops after
                    // one digit, which the pointer test below catches.
                    const auto r = i + 2 <= line.size() ? std::from_chars(first, first + 2, v, 16)
                                                        : std::from_chars_result{first, std::errc::invalid_argument};
                    if (r.ec != std::errc() || r.ptr != first + 2) {
                        problem = "\\x needs two hex digits";
                        return false;
                    }
                    t.text += static_cast<char>(v);
                    i += 2;
                    break;
                }
                default: {
                    // A plain char may be negative for bytes from 0x80 up, so the test goes
                    // through unsigned char. A printable character is shown as itself; a blank, a
                    // control character or a byte beyond ASCII is shown by its number, which keeps
                    // the message on one line.
                    const auto u = static_cast<unsigned char>(e);
                    if (u > 0x20 && u < 0x7f) {
                        problem = "unknown escape \\";
                        problem += e;
                    } else {
                        char hex[48];
                        std::snprintf(hex, sizeof hex, "unknown escape: \\ and the byte 0x%02x", u);
                        problem = hex;
                    }
                    return false;
                }
            }
        }
        if (!closed) {
            problem = "a quoted text is not closed";
            return false;
        }
        // Without this test "a""b" would pass as two words.
        if (i < line.size() && line[i] != ' ') {
            problem = "a blank must follow a quoted text";
            return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

// A word as an error message shows it: on one line and short, whatever it holds.
std::string shown(const Token& t) { return t.quoted ? excerpt(t.text) : excerptWord(t.text); }

// The whole word must be the number: 12x and +5 are refused, and so is one that does not fit in
// Int, or a minus when Int is unsigned. A refused 12x may still have changed out, so out counts
// only after a true return.
template <class Int>
bool readInt(const Token& t, Int& out) {
    if (t.quoted || t.text.empty()) return false;
    const char* end = t.text.data() + t.text.size();
    const auto r = std::from_chars(t.text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

bool readFloat(const Token& t, float& out) {
    if (t.quoted || t.text.empty()) return false;
    // A NaN comes back without its sign or payload, which is why comparing frames treats NaN
    // positions as equal.
    if (t.text == "nan") {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    // Only what recordedFloatText writes: no hex floats, no blanks, no "infinity".
    for (char c : t.text) {
        // 0x1p3 is refused at its x. The letters of inf are not in the list either, so the two
        // infinities are let through by their full text.
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e')) {
            if (t.text != "inf" && t.text != "-inf") return false;
        }
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtof(t.text.c_str(), &end);
    // strtof stops where the number ends, so 1.2.3 and a bare 1e leave characters over and are
    // refused.
    if (end != t.text.c_str() + t.text.size()) return false;
    // Underflow to a subnormal is fine; a finite text that overflows is not what we write.
    return !(std::isinf(out) && t.text.find("inf") == std::string::npos);
}

// Takes only the digits the writer puts there: 01 or true fail and leave out as it was.
bool readFlag(const Token& t, bool& out) {
    if (t.quoted || (t.text != "0" && t.text != "1")) return false;
    out = t.text == "1";
    return true;
}

// The items of one frame line.
bool readFrame(const std::vector<Token>& w, ReplayFrame& f, std::string& problem) {
    // i moves on by the words an item took, so that each turn starts on the first word of an item:
    // 1 for a key or focus, 2 for mute or motion, 3 for a click, 4 for a pointer event.
    std::size_t i = 0;
    // Counts from the item's first word, that one included, and must pass before w[i + 1] and the
    // words after it are read.
    auto need = [&](std::size_t n, const char* what) {
        if (i + n <= w.size()) return true;
        problem = std::string(what);
        return false;
    };
    bool sawMute = false;
    bool sawMotion = false;
    while (i < w.size()) {
        const Token& t = w[i];
        if (t.quoted) {
            problem = "unexpected quoted text " + excerpt(t.text);
            return false;
        }
        const std::string& word = t.text;
        // A lone + or - is too short to name a key and ends as an unknown item.
        if (word.size() > 1 && (word[0] == '+' || word[0] == '-')) {
            const std::optional<Key> key = keyFromName(std::string_view(word).substr(1));
            if (!key) {
                problem = "unknown key " + shown(Token{word.substr(1), false});
                return false;
            }
            if (word[0] == '+') f.keys.press(*key);
            else f.keys.release(*key);
            ++i;
        } else if (word == "down" || word == "move" || word == "up") {
            if (!need(4, "a pointer event needs an id, x and y")) return false;
            PointerEvent p;
            p.kind = word == "down"   ? PointerEvent::Kind::Down
                     : word == "move" ? PointerEvent::Kind::Move
                                      : PointerEvent::Kind::Up;
            if (!readInt(w[i + 1], p.pointer)) {
                problem = word + ": bad pointer id " + shown(w[i + 1]);
                return false;
            }
            if (!readFloat(w[i + 2], p.at.x) || !readFloat(w[i + 3], p.at.y)) {
                problem = word + ": bad position " + shown(w[i + 2]) + " " + shown(w[i + 3]);
                return false;
            }
            f.pointers.push_back(p);
            i += 4;
        } else if (word == "click") {
            if (!need(3, "click needs a quoted name and a number")) return false;
            ReplayClick c;
            c.name = w[i + 1].text;
            // The name must be quoted, which keeps a name with blanks in it one word.
            if (!w[i + 1].quoted || !readInt(w[i + 2], c.nth)) {
                problem = "click needs a quoted name and a number";
                return false;
            }
            f.clicks.push_back(std::move(c));
            i += 3;
        } else if (word == "focus") {
            f.focusLost = true;
            ++i;
        } else if (word == "mute" || word == "motion") {
            bool value = false;
            // The message from need is replaced by the one below, which names the word at fault.
            if (!need(2, "mute and motion need 0 or 1") || !readFlag(w[i + 1], value)) {
                problem = word + " needs 0 or 1";
                return false;
            }
            // The first of the two words makes the whole pair, so the other switch holds only its
            // default until its own word is read.
            if (!f.settings) f.settings.emplace();
            (word == "mute" ? f.settings->muted : f.settings->reducedMotion) = value;
            (word == "mute" ? sawMute : sawMotion) = true;
            i += 2;
        } else {
            problem = "unknown item " + shown(t);
            return false;
        }
    }
    // With just one of them seen, the other switch would replay as a default that nobody recorded.
    if (sawMute != sawMotion) {
        problem = "mute and motion come together";
        return false;
    }
    return true;
}

}  // namespace

// Decides which frames are written as a mere count. A field added to ReplayFrame must be tested
// here as well, or a frame holding nothing else would be counted as idle and its content lost.
bool ReplayFrame::empty() const {
    return keys.pressed.none() && keys.released.none() && pointers.empty() && clicks.empty() && !focusLost && !settings;
}

// Compares the pointers one by one for the sake of their positions, which must agree bit for bit:
// 0.0 and -0.0 make two frames differ.
bool operator==(const ReplayFrame& a, const ReplayFrame& b) {
    if (a.keys.pressed != b.keys.pressed || a.keys.released != b.keys.released) return false;
    if (a.clicks != b.clicks || a.focusLost != b.focusLost || a.settings != b.settings) return false;
    if (a.pointers.size() != b.pointers.size()) return false;
    for (std::size_t i = 0; i < a.pointers.size(); ++i) {
        const PointerEvent& p = a.pointers[i];
        const PointerEvent& q = b.pointers[i];
        if (p.kind != q.kind || p.pointer != q.pointer) return false;
        // NaN positions are one value here: a recording keeps no NaN payloads.
        const bool sameX = bitsOf(p.at.x) == bitsOf(q.at.x) || (std::isnan(p.at.x) && std::isnan(q.at.x));
        const bool sameY = bitsOf(p.at.y) == bitsOf(q.at.y) || (std::isnan(p.at.y) && std::isnan(q.at.y));
        if (!sameX || !sameY) return false;
    }
    return true;
}

// Only empty frames are merged: adding 5 and then 3 of them makes one run of 8, so it does not
// matter how the idle lines were split. Frames with input become runs of one, even when they are
// equal.
void Replay::add(const ReplayFrame& input, std::uint64_t count) {
    if (count == 0) return;
    if (!input.empty()) {
        for (std::uint64_t i = 0; i < count; ++i) runs.push_back({input, 1});
        return;
    }
    if (!runs.empty() && runs.back().input.empty()) {
        runs.back().count += count;
    } else {
        runs.push_back({input, count});
    }
}

// The length is in the counts, not in the number of runs: an idle run of 600 between two frames of
// input makes 602 frames in three runs.
std::uint64_t Replay::frameCount() const {
    std::uint64_t n = 0;
    for (const ReplayRun& r : runs) n += r.count;
    return n;
}

// --- writing ---

ReplayWriter::ReplayWriter(std::ostream& out, const ReplayStart& start) : out_(out) {
    // The header follows the order in which readReplay asks for its lines, and is flushed below,
    // before any frame comes.
    out_ << kFormatLine << '\n';
    out_ << "seed " << start.seed << '\n';
    out_ << "scene " << (start.scene ? std::to_string(*start.scene) : std::string("none")) << '\n';
    out_ << "settings quit " << (start.canQuit ? 1 : 0) << " mute " << (start.settings.muted ? 1 : 0) << " motion "
         << (start.settings.reducedMotion ? 1 : 0) << '\n';
    // Left out when there is no fingerprint; the reader looks ahead to see whether the line is
    // there.
    if (start.data) out_ << "data " << fingerprintText(*start.data) << '\n';
    // The number comes first, as it tells the reader how many value lines to take.
    out_ << "store " << start.store.size() << '\n';
    for (const auto& [key, value] : start.store)
        out_ << "value " << quotedText(key) << ' ' << recordedValueText(value) << '\n';
    out_ << "frames\n";
    out_.flush();
}

// Gives a recording dropped without a finish its end line; after an explicit finish this does
// nothing.
ReplayWriter::~ReplayWriter() { finish(); }

// Empty frames wait in idle_ until input comes or the recording ends, so 600 still frames become
// the one line "idle 600".
void ReplayWriter::flushIdle() {
    // The whole recording holds no more than one line may, but a line never holds more.
    while (idle_ > 0) {
        const std::uint64_t n = idle_ < kMaxReplayFrames ? idle_ : kMaxReplayFrames;
        out_ << "idle " << n << '\n';
        idle_ -= n;
    }
}

// Returns false when the recording is full: the frame is not taken and the recording is not
// closed, which is left to the caller.
bool ReplayWriter::frame(const ReplayFrame& frame) {
    WR_CHECK(!finished_, "a finished recording takes no more frames");
    if (full()) return false;
    ++frames_;
    if (frame.empty()) {
        ++idle_;
        return true;
    }
    // The frames held back came before this one, so their line must be out first or the replay
    // would play them late.
    flushIdle();
    out_ << frameLine(frame) << '\n';
    return true;
}

std::uint64_t ReplayWriter::idle(std::uint64_t count) {
    WR_CHECK(!finished_, "a finished recording takes no more frames");
    const std::uint64_t room = kMaxReplayFrames - frames_;
    // Takes what fits and returns how much that was: with room for 10, idle(25) takes 10.
    // Comparing with the room avoids adding count to frames_, which could wrap.
    const std::uint64_t n = count < room ? count : room;
    frames_ += n;
    idle_ += n;
    return n;
}

void ReplayWriter::finish(std::string_view state) {
    // Only the first call writes, which lets the destructor call this whatever happened before.
    if (finished_) return;
    finished_ = true;
    flushIdle();
    while (!state.empty()) {
        const std::size_t nl = state.find('\n');
        const std::string_view line = state.substr(0, nl);
        // Empty lines of the state are dropped, because the reader refuses a state line with
        // nothing on it. sameEnd drops them from the new state too, so the two still match.
        if (!line.empty()) out_ << "state " << line << '\n';
        state = nl == std::string_view::npos ? std::string_view{} : state.substr(nl + 1);
    }
    // The number lets the reader notice that frames are missing, and the line itself that the text
    // was not cut short.
    out_ << "end " << frames_ << '\n';
    out_.flush();
}

std::string writeReplay(const Replay& replay) {
    std::ostringstream out;
    {
        ReplayWriter writer(out, replay.start);
        // Runs go through the writer one by one, so its limit holds here too: frames past
        // kMaxReplayFrames are left out.
        for (const ReplayRun& r : replay.runs) {
            if (r.input.empty()) {
                writer.idle(r.count);
                continue;
            }
            // The frame is written by the condition itself, which also ends the loop once the
            // writer is full.
            for (std::uint64_t i = 0; i < r.count && writer.frame(r.input); ++i) {
            }
        }
        std::string state;
        for (const std::string& line : replay.endState) state += line + '\n';
        writer.finish(state);
    }
    return out.str();
}

// --- reading ---

bool readReplay(std::string_view text, Replay& replay, std::string& problem) {
    // Cleared first and filled on the way, so after a false return it holds the part before the
    // faulty line and is not to be played.
    replay = Replay{};
    std::size_t pos = 0;
    int number = 0;
    std::string why;
    // Returns false itself, so that a caller can report and leave in one statement.
    auto fail = [&](const std::string& what) {
        problem = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    // The next line, without its newline; false at the end of the text.
    std::string_view line;
    // Drops one carriage return before the newline, so a text with \r\n line ends reads the same.
    // At the end of the text it changes neither line nor number; those who report a missing line
    // raise number themselves.
    auto next = [&]() {
        if (pos >= text.size()) return false;
        const std::size_t nl = text.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end == text.size() ? end : end + 1;
        ++number;
        return true;
    };
    std::vector<Token> w;
    // Reads a line that must begin with the given keyword and leaves its words in w. The keyword
    // is w[0], so a line with one value has a size of 2.
    auto words = [&](const char* expected) {
        if (!next()) {
            ++number;
            problem = "line " + std::to_string(number) + ": the recording ends before its " + expected + " line";
            return false;
        }
        if (!tokenize(line, w, why)) return fail(why);
        if (w.empty() || w[0].quoted || w[0].text != expected)
            return fail(std::string("expected the ") + expected + " line");
        return true;
    };

    if (!next() || line != kFormatLine) {
        number = 1;
        return fail("not a whisker-run replay (the first line must be \"" + std::string(kFormatLine) + "\", not " +
                    excerpt(line) + ")");
    }
    ReplayStart& start = replay.start;
    if (!words("seed")) return false;
    if (w.size() != 2 || !readInt(w[1], start.seed))
        return fail("seed needs a whole number from 0 to 18446744073709551615");
    if (!words("scene")) return false;
    if (w.size() != 2) return fail("scene needs a number or none");
    // A quoted "none" is not the keyword and fails as a number below.
    if (!w[1].quoted && w[1].text == "none") {
        start.scene.reset();
    } else {
        int scene = 0;
        if (!readInt(w[1], scene) || scene < 0) return fail("scene needs a number or none");
        start.scene = scene;
    }
    if (!words("settings")) return false;
    // The keyword and three pairs make 7 words; the size comes first because the tests after it
    // index up to w[6].
    if (w.size() != 7 || w[1].text != "quit" || w[3].text != "mute" || w[5].text != "motion" ||
        !readFlag(w[2], start.canQuit) || !readFlag(w[4], start.settings.muted) ||
        !readFlag(w[6], start.settings.reducedMotion)) {
        return fail("settings needs quit 0|1 mute 0|1 motion 0|1");
    }
    // The fingerprint of the data, in recordings that keep it.
    if (pos < text.size() && text.substr(pos).starts_with("data")) {
        // The look ahead did not move pos, so a recording without this line goes straight on to
        // its store. words now reads the line in full, and refuses a longer first word such as
        // database.
        if (!words("data")) return false;
        std::uint64_t data = 0;
        // A wrong number of words or a quoted one leaves hex empty, which then fails the test of
        // its length, so one message covers every case.
        const std::string hex = w.size() == 2 && !w[1].quoted ? w[1].text : std::string();
        const char* end = hex.data() + hex.size();
        const auto r = std::from_chars(hex.data(), end, data, 16);
        // A fingerprint has one spelling, 16 lower-case digits with the leading zeros:
        // 00000000000000ff is read as 255, while ff alone is refused. from_chars takes capitals as
        // well, so they are ruled out separately.
        if (hex.size() != 16 || r.ec != std::errc() || r.ptr != end ||
            hex.find_first_of("ABCDEF+-") != std::string::npos) {
            return fail("data needs the fingerprint of the game data, 16 hex digits");
        }
        start.data = data;
    }
    if (!words("store")) return false;
    std::size_t count = 0;
    if (w.size() != 2 || !readInt(w[1], count)) return fail("store needs the number of saved values");
    // The number only bounds the loop. If it says 3 and two value lines follow, the third turn
    // meets the frames line and fails there.
    for (std::size_t k = 0; k < count; ++k) {
        if (!words("value")) return false;
        if (w.size() != 4 || !w[1].quoted) return fail("value needs a quoted key, int|float|string and the value");
        Store::Value v;
        if (w[2].text == "int" && !w[2].quoted) {
            std::int32_t i = 0;
            if (!readInt(w[3], i)) return fail("bad int " + shown(w[3]));
            v = i;
        } else if (w[2].text == "float" && !w[2].quoted) {
            float f = 0.0f;
            if (!readFloat(w[3], f)) return fail("bad float " + shown(w[3]));
            v = f;
        } else if (w[2].text == "string" && !w[2].quoted) {
            // The quotes are required, as a bare word could hold neither blanks nor an empty text.
            if (!w[3].quoted) return fail("a string value is quoted");
            v = w[3].text;
        } else {
            return fail("a value is int, float or string, got " + shown(w[2]));
        }
        // emplace keeps the value already there and reports it, so a repeated key is an error
        // rather than a quiet choice between two values.
        if (!start.store.emplace(w[1].text, std::move(v)).second)
            return fail("the key " + excerpt(w[1].text) + " comes twice");
    }
    if (!words("frames")) return false;
    if (w.size() != 1) return fail("frames stands alone");

    std::uint64_t frames = 0;
    const auto addFrames = [&](std::uint64_t n) {
        // Subtracting cannot go below zero, because frames stays within the limit, whereas frames
        // + n could wrap around for a huge n.
        if (n > kMaxReplayFrames - frames) return false;
        frames += n;
        return true;
    };
    const std::string tooLong = "the recording holds more than a day of frames (" + std::to_string(kMaxReplayFrames) +
                                "), more than a replay plays";
    constexpr std::string_view kState = "state ";
    // State lines are recognised before the line is split into words, as their text is kept raw
    // and need not follow the rules for words. Then come the end line, idle runs and, for anything
    // else, a frame of input.
    while (next()) {
        // The end state: the rest of the line as it is, up to the end line.
        if (line.starts_with(kState)) {
            if (line.size() == kState.size()) return fail("a state line holds a line of the state");
            // The state is printed with its texts quoted and escaped: a raw control character
            // (a stray carriage return among them) is not part of one.
            const std::string_view stateLine = line.substr(kState.size());
            for (const char c : stateLine) {
                // The cast matters for text beyond ASCII: where char is signed, its bytes are
                // negative and would count as control characters.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    return fail("a state line holds a control character, which no state prints");
                }
            }
            replay.endState.emplace_back(stateLine);
            continue;
        }
        if (!tokenize(line, w, why)) return fail(why);
        if (w.empty()) return fail("an empty line (empty frames are written as idle N)");
        const bool isEnd = !w[0].quoted && w[0].text == "end";
        // The state belongs to the moment after the last frame, so no frame may follow it.
        if (!replay.endState.empty() && !isEnd) return fail("after the state lines comes the end line");
        if (isEnd) {
            std::uint64_t total = 0;
            if (w.size() != 2 || !readInt(w[1], total)) return fail("end needs the number of frames");
            // Shows lines lost from the middle: "idle 100" and one line of input must be followed
            // by "end 101".
            if (total != frames) {
                return fail("end says " + std::to_string(total) + " frames, the recording holds " +
                            std::to_string(frames));
            }
            if (pos < text.size()) {
                // Moves on only so that the message gives the number of the extra line.
                next();
                return fail("text after the end line");
            }
            return true;
        }
        if (!w[0].quoted && w[0].text == "idle") {
            std::uint64_t n = 0;
            // A day of frames at most in one line: more is not a recording of ours.
            if (w.size() != 2 || !readInt(w[1], n) || n == 0 || n > kMaxReplayFrames) {
                return fail("idle needs a number of frames from 1 to " + std::to_string(kMaxReplayFrames));
            }
            if (!addFrames(n)) return fail(tooLong);
            // Idle lines that follow each other join into one run here, as when the writer had to
            // split a long one.
            replay.add(ReplayFrame{}, n);
            continue;
        }
        ReplayFrame f;
        if (!readFrame(w, f, why)) return fail(why);
        if (!addFrames(1)) return fail(tooLong);
        replay.runs.push_back({std::move(f), 1});
    }
    // Points at the line after the last, where the end line should have been.
    ++number;
    return fail("the recording ends before its end line (was it cut short?)");
}

// --- recording and playing ---

namespace {

// Takes the switches and saved values as they are now, so the recorder must be made before the
// first recorded frame changes them. The seed and the scene are handed in by the caller.
ReplayStart startOf(const Program& program, std::uint64_t seed, std::optional<int> scene) {
    ReplayStart s;
    s.seed = seed;
    s.scene = scene;
    s.data = program.catalog().fingerprint;
    s.canQuit = program.canQuit;
    s.settings = {program.muted, program.reducedMotion};
    s.store = program.store().values();
    return s;
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::ostream& out, const Program& program, const GameDefinition& game,
                               std::uint64_t seed, std::optional<int> scene)
    : program_(program),
      game_(game),
      writer_(out, startOf(program, seed, scene)),
      last_{program.muted, program.reducedMotion} {}

// Describes the program at the moment of the call, so it belongs after the last recorded frame has
// run.
void ReplayRecorder::finish() {
    if (!writer_.finished()) writer_.finish(describeState(program_, game_));
}

// Is to be called just before the frame runs: settings and clicked objects are looked up in the
// program as it stands then, the same point at which replayInput looks them up again. False means
// that the frame was not recorded.
bool ReplayRecorder::record(const FrameInput& input) {
    const Program& program = program_;
    if (writer_.finished()) return false;
    if (writer_.full()) {
        finish();  // the state after the last frame recorded
        return false;
    }
    // The format has no items for calls or contacts, so a frame that held them would replay
    // differently.
    WR_CHECK(input.calls.empty() && input.contacts.empty(),
             "a recording holds the player's input only, not button actions run directly or injected contacts");
    ReplayFrame f;
    f.keys = input.keys;
    f.pointers = input.pointers;
    f.focusLost = input.focusLost;
    const ReplaySettings now{program.muted, program.reducedMotion};
    // Settings are written only on the frame where they differ from the frame before, or from the
    // header for the first one.
    if (now != last_) f.settings = now;
    last_ = now;
    for (const Object& o : input.clicks) {
        ReplayClick c;
        c.name = o.name();
        // Several objects may share a name, so a click is kept as the name and the place among
        // them: the third one gives 2. The replay finds the same object as long as findByName
        // lists them in the same order.
        const std::vector<Object> named = program.findByName(c.name);
        for (std::size_t i = 0; i < named.size(); ++i) {
            if (named[i] == o) c.nth = static_cast<std::uint32_t>(i);
        }
        f.clicks.push_back(std::move(c));
    }
    return writer_.frame(f);
}

bool replayInput(const ReplayFrame& frame, Program& program, FrameInput& input, std::string& problem) {
    input = FrameInput{};
    if (frame.settings) {
        // Set on the program itself, before the frame runs, as the recorder read them before the
        // frame too.
        program.muted = frame.settings->muted;
        program.reducedMotion = frame.settings->reducedMotion;
    }
    input.keys = frame.keys;
    input.pointers = frame.pointers;
    input.focusLost = frame.focusLost;
    for (const ReplayClick& c : frame.clicks) {
        const std::vector<Object> named = program.findByName(c.name);
        // Happens when the replay has gone another way than the recording and the object is not
        // there. input is then only partly filled and the frame is not to be run.
        if (c.nth >= named.size()) {
            problem = "click " + excerpt(c.name) + " " + std::to_string(c.nth) + ": there is no such object now";
            return false;
        }
        input.clicks.push_back(named[c.nth]);
    }
    return true;
}

// The text is what sameEnd compares, line by line, so a change in its wording or order makes the
// ends of earlier recordings differ.
std::string describeState(const Program& program, const GameDefinition& game) {
    std::string out;
    out += "scene " + std::to_string(program.sceneIndex()) + '\n';
    out += "frame " + std::to_string(program.frameCount()) + '\n';
    out += "time " + shortestText(program.time(), FloatLayout::Plain) + '\n';
    // What describeEnd adds must end with a newline, or the first saved value would join its last
    // line.
    if (game.describeEnd) out += game.describeEnd(program);
    for (const auto& [key, value] : program.store().values())
        out += "saved " + quotedText(key) + ' ' + recordedValueText(value) + '\n';
    return out;
}

bool sameEnd(const Replay& replay, std::string_view state, std::string& problem) {
    // A recording closed without a state has nothing to compare and passes.
    if (replay.endState.empty()) return true;
    std::vector<std::string_view> now;
    while (!state.empty()) {
        const std::size_t nl = state.find('\n');
        // A newline at the very start means an empty line, which is skipped as the writer skips
        // it.
        if (nl != 0) now.push_back(state.substr(0, nl));
        state = nl == std::string_view::npos ? std::string_view{} : state.substr(nl + 1);
    }
    const std::vector<std::string>& then = replay.endState;
    // Runs to the end of the longer list, so a line too many on either side is a difference: if
    // four lines agree and the recording has a fifth, the message sets "nothing more" against that
    // fifth line.
    for (std::size_t i = 0; i < then.size() || i < now.size(); ++i) {
        if (i < then.size() && i < now.size() && then[i] == now[i]) continue;
        const std::string reached = i < now.size() ? excerpt(now[i]) : "nothing more";
        const std::string recorded = i < then.size() ? excerpt(then[i]) : "nothing more";
        problem = "the replay ended elsewhere than the recording: " + reached + " where the recording has " + recorded;
        return false;
    }
    return true;
}

}  // namespace wr
