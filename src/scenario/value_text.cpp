/*
 * Turns values into the driver's text and judges a value against the text a script expects.
 * formatResult deals with absence and lists and leaves single values to formatValue, which picks
 * the form by the type the variant holds. sameAs first settles the bare words absent and none,
 * compares lists as printed text, and otherwise reads the expected text as the actual's type. Its
 * return value says whether the comparison could be made; the outcome is in `equal`.
 */
#include "scenario/value_text.hpp"

#include <charconv>
#include <cmath>

#include "engine/base/number_text.hpp"
#include "engine/base/quoted_text.hpp"

namespace wr::scenario {

std::string formatFloat(float f) {
    // Scripts have always shown the sign of a NaN (0/0 gives a negative one on most machines).
    if (std::isnan(f) && std::signbit(f)) return "-nan";
    return shortestText(f, FloatLayout::Shortest);
}

std::string formatValue(const Value& v) {
    struct Visit {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return formatFloat(f); }
        std::string operator()(const std::string& s) const { return quotedText(s); }
        std::string operator()(Vec2 p) const { return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ")"; }
        std::string operator()(Vec3 p) const {
            return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ", " + formatFloat(p.z) + ")";
        }
        // An object that is no longer alive prints as none, and its name is not asked for.
        std::string operator()(const Object& o) const { return o.alive() ? quotedText(o.name()) : "none"; }
        std::string operator()(const Template& t) const { return t ? quotedText(t.name()) : "none"; }
    };
    return std::visit(Visit{}, v);
}

std::string formatResult(const Result& r) {
    if (r.absent) return "absent";
    if (!r.isList) return formatValue(r.value);
    std::string out = "[";
    for (std::size_t i = 0; i < r.items.size(); ++i) out += (i ? ", " : "") + formatValue(r.items[i]);
    return out + "]";
}

// from_chars skips no blanks and takes no leading plus, and the whole text must be used up: `12x`
// stops at the x and fails, and 2147483648 fails as out of range.
bool parseInt(const std::string& text, std::int32_t& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

// The same whole-text rule as parseInt. from_chars also reads inf, nan and -nan, so the text
// formatFloat gives a negative NaN can be read back.
bool parseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

bool parseBool(const std::string& text, bool& out) {
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

namespace {

// NaN is unequal to itself, so `a != a` detects it. Two NaNs match here whatever their sign, and 0
// matches -0.
bool sameFloat(float a, float b) { return a == b || (a != a && b != b); }

}  // namespace

// Takes one or more numbers, so callers check the count. `(1, 2)` loses its brackets, is cut at
// the comma and trimmed to 1 and 2; `()` and `(1,)` leave an empty part, which parseFloat refuses.
// Numbers read before a bad part stay in `out`.
bool parsePoint(const std::string& text, std::vector<float>& out) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    std::string body = text.substr(1, text.size() - 2);
    std::size_t pos = 0;
    while (true) {
        std::size_t comma = body.find(',', pos);
        std::string part = body.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        float f = 0;
        if (!parseFloat(part, f)) return false;
        out.push_back(f);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

bool sameAs(const Result& actual, const std::string& expected, bool quoted, bool& equal, std::string& error) {
    if (!quoted && expected == "absent") {
        equal = actual.absent;
        return true;
    }
    if (!quoted && expected == "none") {
        // A string holding none prints with quotes, so it does not match the bare word; a dead
        // object does.
        equal = !actual.absent && !actual.isList && formatValue(actual.value) == "none";
        return true;
    }
    // Lists are matched character by character as printed: `[1, 2]` can match, `[1,2]` cannot.
    if (actual.absent || actual.isList) {
        equal = formatResult(actual) == expected;
        return true;
    }
    struct Visit {
        const std::string& text;
        bool quoted;
        bool& equal;
        std::string& error;
        bool operator()(std::monostate) const {
            // The bare word none was answered above, so whatever text gets here differs.
            equal = false;
            return true;
        }
        bool operator()(bool b) const {
            bool e = false;
            // A quoted word counts as a string, so `"true"` is an error here and not a match.
            if (quoted || !parseBool(text, e)) {
                error = "expected true or false to compare with, got " + text;
                return false;
            }
            equal = b == e;
            return true;
        }
        bool operator()(std::int32_t i) const {
            std::int32_t e = 0;
            if (quoted || !parseInt(text, e)) {
                error = "expected an integer to compare with, got " + text;
                return false;
            }
            equal = i == e;
            return true;
        }
        bool operator()(float f) const {
            float e = 0;
            if (quoted || !parseFloat(text, e)) {
                error = "expected a number to compare with, got " + text;
                return false;
            }
            equal = sameFloat(f, e);
            return true;
        }
        bool operator()(const std::string& s) const {
            equal = s == text;
            return true;
        }
        bool operator()(Vec2 p) const {
            // `quoted` is not tested: splitScript cuts at blanks, so a script has to quote `(1,
            // 2)` to keep it one word.
            std::vector<float> e;
            if (!parsePoint(text, e) || e.size() != 2) {
                error = "expected a point (x, y) to compare with, got " + text;
                return false;
            }
            equal = sameFloat(p.x, e[0]) && sameFloat(p.y, e[1]);
            return true;
        }
        bool operator()(Vec3 p) const {
            std::vector<float> e;
            if (!parsePoint(text, e) || e.size() != 3) {
                error = "expected a position (x, y, z) to compare with, got " + text;
                return false;
            }
            equal = sameFloat(p.x, e[0]) && sameFloat(p.y, e[1]) && sameFloat(p.z, e[2]);
            return true;
        }
        bool operator()(const Object& o) const {
            equal = o.alive() && o.name() == text;
            return true;
        }
        bool operator()(const Template& t) const {
            equal = t && t.name() == text;
            return true;
        }
    };
    return std::visit(Visit{expected, quoted, equal, error}, actual.value);
}

}  // namespace wr::scenario
