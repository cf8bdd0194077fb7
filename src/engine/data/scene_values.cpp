/*
 * Reads single JSON values into engine types and turns rejected ones into one-line messages. A
 * reader checks the JSON type first, then the range, and reports through `fail` with the place,
 * the field and a short picture of the value. Since `fail` returns false, a result can be handed
 * straight up the call chain. The error string is shared by all readers of one `Values`, so a
 * failure stays visible through `failed` after later reads succeed. Points, positions and rects
 * are built from the number readers and stop at the first bad coordinate, so their output may be
 * partly written when they return false.
 */
#include "engine/data/scene_values.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/base/excerpt.hpp"
#include "engine/data/asset_name.hpp"

namespace wr::scene {

// Parts that are empty are left out together with their separators. The template is named only
// inside the object's branch, so a `templ` without an `object` never shows. No colon is added at
// the end; `fail` adds it.
std::string Where::prefix() const {
    std::string s = file;
    if (!object.empty()) {
        s += ": object " + excerpt(object);
        if (!templ.empty()) s += " (template " + excerpt(templ) + ")";
    }
    if (!part.empty()) s += ": " + part;
    return s;
}

namespace {

// Counted in bytes. It bounds both a single string inside a list and the whole text of `shown`.
constexpr std::size_t kShownLength = 60;

// In a list or object: ASCII only (other characters as JSON escapes, bytes that are not
// UTF-8 replaced), so that the text can be cut anywhere. Only the start of a long string is
// ever shown.
std::string dumpScalar(const Json& v) {
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        // The cut may fall inside a multi-byte character; the replace handler turns the broken
        // tail into a replacement character, where the default handler would throw.
        if (text.size() > kShownLength)
            return Json(text.substr(0, kShownLength)).dump(-1, ' ', true, Json::error_handler_t::replace);
    }
    return v.dump(-1, ' ', true, Json::error_handler_t::replace);
}

}  // namespace

// Walks the value depth first with its own stack: `open` holds the lists and objects whose closing
// bracket is not written yet. The walk stops once the text passes the limit, so a huge value costs
// only its beginning. For example, an object with key a and the list 1, 2 comes out as {"a": [1,
// 2]}.
std::string shown(const Json& v) {
    struct Open {
        const Json* value;
        Json::const_iterator next;
        bool first = true;
    };
    if (v.is_string()) return excerpt(v.get_ref<const std::string&>());
    std::vector<Open> open;
    std::string s;
    auto begin = [&](const Json& x) {
        if (x.is_array() || x.is_object()) {
            s += x.is_array() ? '[' : '{';
            open.push_back({&x, x.cbegin()});
        } else {
            s += dumpScalar(x);
        }
    };
    begin(v);
    while (!open.empty() && s.size() <= kShownLength) {
        Open& top = open.back();
        if (top.next == top.value->cend()) {
            s += top.value->is_array() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (!top.first) s += ", ";
        top.first = false;
        const Json& item = *top.next;
        if (top.value->is_object()) s += dumpScalar(Json(top.next.key())) + ": ";
        // Stepping on before `begin` lets the walk go on behind a nested value once that value is
        // closed.
        ++top.next;
        begin(item);  // may grow `open`; `top` is not used again
    }
    // A text of 61 characters becomes 57 plus the three dots, 60 in all; a finished text of
    // exactly 60 stays whole.
    if (s.size() > kShownLength || !open.empty()) s = s.substr(0, kShownLength - 3) + "...";
    return s;
}

// The stream's default of six significant digits hides the float's rounding error: 0.01f prints as
// 0.01. From 1000000 on the text changes to the form 1e+06.
std::string boundText(float v) {
    std::ostringstream o;
    o << static_cast<double>(v);
    return o.str();
}

std::string rangeText(float lo, float hi, bool aboveLo) {
    return (aboveLo ? "above " + boundText(lo) + " up to " : "from " + boundText(lo) + " to ") + boundText(hi);
}

bool Values::fail(const Where& w, const std::string& what) {
    if (error_.empty()) error_ = w.prefix() + ": " + what;
    return false;
}

// `j` must be an object, because asking an array's iterator for a key throws; `part` makes sure of
// that first. The search stops at the first unknown key.
bool Values::onlyKeys(const Json& j, std::span<const std::string_view> allowed, const Where& w) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            return fail(w, "unknown key " + shown(Json(it.key())) + " (known keys: " + list + ")");
        }
    }
    return true;
}

bool Values::part(const Json& j, std::string_view name, std::span<const std::string_view> allowed, const Where& w) {
    if (!j.is_object()) {
        std::string list;
        for (auto a : allowed) list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
        return fail(w, std::string(name) + ": expected an object with " + list + ", got " + shown(j));
    }
    return onlyKeys(j, allowed, w);
}

// The value is taken as a double so that the range is checked before narrowing; converting 1e39 to
// float directly would be undefined. `out` is untouched on failure.
bool Values::number(const Json& v, float& out, const Where& w, const std::string& what) {
    if (!v.is_number()) return fail(w, what + ": expected a number, got " + shown(v));
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return fail(w, what + ": expected a number within float range, got " + shown(v));
    }
    out = static_cast<float>(d);
    return true;
}

bool Values::numberIn(const Json& v, float& out, float lo, float hi, const Where& w, const std::string& what,
                      bool aboveLo) {
    float x = 0.0f;
    if (!number(v, x, w, what)) return false;
    // The comparison is made after rounding to float, like the bounds. A written 0.1 thus meets a
    // lower bound of 0.1f, although as a double it lies just below it.
    if (x < lo || x > hi || (aboveLo && x <= lo)) {
        return fail(w, what + ": expected a number " + rangeText(lo, hi, aboveLo) + ", got " + shown(v));
    }
    out = x;
    return true;
}

bool Values::integer(const Json& v, std::int32_t& out, const Where& w, const std::string& what) {
    if (!v.is_number_integer()) return fail(w, what + ": expected an integer, got " + shown(v));
    // The parser stores non-negative integers as unsigned, and those above the signed 64-bit range
    // would wrap if read as signed. So 3000000000 is refused here and -3000000000 by the signed
    // check below. A number written as 1.0 is not an integer to the JSON library and never gets
    // this far.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return fail(w, what + ": expected a 32-bit integer, got " + shown(v));
        }
        out = static_cast<std::int32_t>(u);
        return true;
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
        return fail(w, what + ": expected a 32-bit integer, got " + shown(v));
    }
    out = static_cast<std::int32_t>(i);
    return true;
}

bool Values::boolean(const Json& v, bool& out, const Where& w, const std::string& what) {
    if (!v.is_boolean()) return fail(w, what + ": expected true or false, got " + shown(v));
    out = v.get<bool>();
    return true;
}

bool Values::string(const Json& v, std::string& out, const Where& w, const std::string& what) {
    if (!v.is_string()) return fail(w, what + ": expected a string, got " + shown(v));
    out = v.get<std::string>();
    return true;
}

bool Values::assetName(const Json& v, std::string& out, const Where& w, const std::string& what,
                       std::string_view folder) {
    // `out` is already filled when the name check fails, so callers must go by the result and not
    // by the text.
    if (!string(v, out, w, what)) return false;
    if (plainAssetName(out)) return true;
    return fail(w, what + ": " + shown(v) + " is not a plain name inside the " + std::string(folder) +
                       " folder (no \"..\" or \".\" part, no absolute path, no backslash)");
}

bool Values::color(const Json& v, Color& out, const Where& w, const std::string& what) {
    // Anything but a string becomes empty text, which fails the length test and so gets the same
    // message as a malformed colour.
    const std::string s = v.is_string() ? v.get<std::string>() : "";
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#';
    for (std::size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
    if (!ok) return fail(w, what + ": expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + shown(v));
    // Runs only after every digit has passed `hex`, so the -1 for a bad character cannot enter the
    // sum. "#ff8000" gives 255, 128, 0 and, without a fourth pair, alpha 255.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(hex(s[i]) * 16 + hex(s[i + 1])); };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : std::uint8_t{255}};
    return true;
}

bool Values::point(const Json& v, Vec2& out, const Where& w, const std::string& what) {
    if (!v.is_array() || v.size() != 2) return fail(w, what + ": expected a point [x, y], got " + shown(v));
    return number(v[0], out.x, w, what) && number(v[1], out.y, w, what);
}

bool Values::pointWithin(const Json& v, Vec2& out, float bound, const Where& w, const std::string& what) {
    if (!v.is_array() || v.size() != 2) return fail(w, what + ": expected a point [x, y], got " + shown(v));
    return numberIn(v[0], out.x, -bound, bound, w, what) && numberIn(v[1], out.y, -bound, bound, w, what);
}

bool Values::position(const Json& v, Vec3& out, const Where& w) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) {
        return fail(w, "position: expected [x, y] or [x, y, z], got " + shown(v));
    }
    const float b = limits::kPosition;
    // Clears what `out` held before, so that a position of two numbers does not keep an old z.
    out = {};
    if (!numberIn(v[0], out.x, -b, b, w, "position") || !numberIn(v[1], out.y, -b, b, w, "position")) return false;
    return v.size() == 2 || numberIn(v[2], out.z, -b, b, w, "position");
}

bool Values::rect(const Json& v, ScreenRect& out, const Where& w) {
    if (!v.is_array() || v.size() != 4)
        return fail(w, "rect: expected [x, y, width, height] in screen pixels, got " + shown(v));
    const float p = limits::kRectPosition;
    const float s = limits::kRectSize;
    // The corner may be negative but the size may not; a width or height of zero is accepted.
    return numberIn(v[0], out.x, -p, p, w, "rect x") && numberIn(v[1], out.y, -p, p, w, "rect y") &&
           numberIn(v[2], out.w, 0.0f, s, w, "rect width") && numberIn(v[3], out.h, 0.0f, s, w, "rect height");
}

}  // namespace wr::scene
