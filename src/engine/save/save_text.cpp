/*
 * Turns a Store::Map into the JSON text of a save and back. Reading goes from the outside in: a
 * nesting scan, the parse with a watch for repeated names, then the header members and the entries
 * one by one. The first thing found wrong ends the read, and its reason travels up through
 * `problem`, gaining the key's name on the way. Writing lays the text out by hand, so that line
 * breaks and float digits are fixed here, and uses the JSON library for quoting and escaping.
 */
#include "engine/save/save_text.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/excerpt.hpp"
#include "engine/base/json_error_text.hpp"
#include "engine/base/json_nesting.hpp"
#include "engine/base/number_text.hpp"

namespace wr {

namespace {

using nlohmann::json;

constexpr std::string_view kFormat = "whisker-run-save";
constexpr std::int64_t kVersion = 1;

// A key or value shown in a message: a string as an excerpt, anything else as JSON in ASCII
// (other characters as JSON escapes, bytes that are not UTF-8 replaced), kept short.
std::string shown(const json& value) {
    if (value.is_string()) return excerpt(value.get_ref<const std::string&>());
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    // The dump is pure ASCII, so cutting at a byte count cannot split a character. The ellipsis
    // comes on top of kExcerptLength.
    if (text.size() > kExcerptLength) text = text.substr(0, kExcerptLength) + "\u2026";
    return text;
}

std::string shownKey(std::string_view key) { return excerpt(key); }

// --- reading --------------------------------------------------------------------------------

const char* typeName(std::size_t index) {
    // The numbers here and in typeIndex are the positions of the alternatives in Store::Value
    // (int32, float, string). Reordering that variant means changing both functions.
    switch (index) {
        case 0: return "an int";
        case 1: return "a float";
        default: return "a string";
    }
}

std::size_t typeIndex(keys::KeyType type) {
    switch (type) {
        case keys::KeyType::Integer: return 0;
        case keys::KeyType::Float: return 1;
        case keys::KeyType::Text: break;
    }
    return 2;
}

bool readInt(const json& v, Store::Value& out, std::string& problem) {
    constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    // The parser keeps whole numbers without a minus sign as unsigned, and is_number_integer is
    // true for those as well, so this test has to come first. Read as int64, 18446744073709551615
    // would wrap to -1 and pass the range check; here it is refused, as is 2147483648, while
    // 2147483647 is taken.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) {
            problem = "int " + v.dump() + " is outside the 32-bit range";
            return false;
        }
        out = static_cast<std::int32_t>(u);
        return true;
    }
    // Only negative numbers get this far. One written with a fraction or exponent, such as 2.0, is
    // a float to the parser and falls through to the error below.
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < kMin || i > kMax) {
            problem = "int " + v.dump() + " is outside the 32-bit range";
            return false;
        }
        out = static_cast<std::int32_t>(i);
        return true;
    }
    problem = "int holds " + shown(v) + ", not a whole number";
    return false;
}

bool readFloat(const json& v, Store::Value& out, std::string& problem) {
    if (v.is_number()) {
        const double d = v.get<double>();
        float f = 0.0f;
        if (!std::isfinite(d)) {
            // The reader turns a number too large for a double (1e999) into an infinity.
            problem = "float holds a number too large to be finite";
            return false;
        }
        // Being finite as a double is not enough: 1e39 is, yet it lies above the largest float,
        // about 3.4e38.
        if (!floatOfDouble(d, f)) {
            problem = "float " + v.dump() + " is outside the float range";
            return false;
        }
        out = f;
        return true;
    }
    // A string would be refused below anyway; this branch only gives texts such as "nan" a clearer
    // reason.
    if (v.is_string()) {
        problem = "float holds the string " + shown(v) + ", not a number (the game keeps no NaN or infinity)";
        return false;
    }
    problem = "float holds " + shown(v) + ", not a number";
    return false;
}

bool readString(const json& v, Store::Value& out, std::string& problem) {
    if (!v.is_string()) {
        problem = "string holds " + shown(v) + ", not a string";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// One entry of "values": an object with exactly one member naming the type.
bool readValue(const json& entry, Store::Value& out, std::string& problem) {
    if (!entry.is_object() || entry.size() != 1) {
        problem = "expected an object with one of \"int\", \"float\" or \"string\", found " + shown(entry);
        return false;
    }
    // The size check above makes begin() valid and ensures no second member goes unnoticed:
    // {"int": 2, "float": 2} is refused rather than read as one of the two.
    const auto member = entry.begin();
    const std::string& type = member.key();
    const json& v = member.value();
    if (type == "int") return readInt(v, out, problem);
    if (type == "float") return readFloat(v, out, problem);
    if (type == "string") return readString(v, out, problem);
    problem = "unknown type " + shownKey(type);
    return false;
}

// Format and version are settled before any entry is looked at, so a document of another version
// is reported as that and not as a bad value. Entries go into `values` as they are read, which is
// why a failure can leave some of them there.
bool readSave(const json& doc, std::span<const keys::KeyInfo> known, Store::Map& values, std::string& problem) {
    if (!doc.is_object()) {
        problem = "the top level is not an object";
        return false;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat) {
        problem = "\"format\" is not \"whisker-run-save\"";
        return false;
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        problem = "\"version\" is missing or not a whole number";
        return false;
    }
    // Each signedness is compared in its own type, so a huge version cannot wrap round to 1. A
    // version of 1.0 has already been refused above as not a whole number.
    if (version->is_number_unsigned() ? version->get<std::uint64_t>() != static_cast<std::uint64_t>(kVersion)
                                      : version->get<std::int64_t>() != kVersion) {
        problem = "unsupported version " + version->dump();
        return false;
    }
    const auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) {
        problem = "\"values\" is missing or not an object";
        return false;
    }
    for (const auto& [key, entry] : entries->items()) {
        Store::Value value;
        if (!readValue(entry, value, problem)) {
            problem = "value " + shownKey(key) + ": " + problem;
            return false;
        }
        // The stored type must match exactly, even where the number would convert: a key known as
        // Float but stored as {"int": 58} gives index 0 against 1 and fails the whole text. Keys
        // not listed in `known` pass through unchanged.
        for (const keys::KeyInfo& info : known) {
            if (info.name == key && typeIndex(info.type) != value.index()) {
                problem = "value " + shownKey(key) + " is " + typeName(value.index()) + ", but the game reads it as " +
                          typeName(typeIndex(info.type));
                return false;
            }
        }
        // emplace leaves an entry that is already in the map alone, so the caller has to pass an
        // empty map for the text's values to count.
        values.emplace(key, std::move(value));
    }
    return true;
}

// --- writing --------------------------------------------------------------------------------

// A finite float in the shortest text that reads back as the same float the way readFloat
// reads it (to a double, then to the nearest float): 9 is "9", 0.1f is "0.1", 1/3 is
// "0.33333334", 100 is "1e+02" (printf's "%g" layout), with "." whatever the C locale says.
std::string floatText(float f) {
    // Both zeros compare equal to 0.0f, so only signbit tells them apart. The sign is worth
    // keeping because the store compares floats by their bits.
    if (f == 0.0f) return std::signbit(f) ? "-0.0" : "0";  // "-0" would read as the integer 0
    return shortestText(f, FloatLayout::General, FloatReader::ThroughDouble);
}

// Throws json::type_error for a string that is not valid UTF-8.
std::string valueText(const Store::Value& value) {
    struct Visitor {
        std::string operator()(std::int32_t i) const { return "{\"int\": " + json(i).dump() + "}"; }
        std::string operator()(float f) const { return "{\"float\": " + floatText(f) + "}"; }
        // Escaping turns a line break inside the string into \n, which keeps the entry on one
        // line.
        std::string operator()(const std::string& s) const { return "{\"string\": " + json(s).dump() + "}"; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

// The map's order decides the order of the lines, so equal maps give identical text. On failure
// `out` is left holding an unfinished document and must not be used.
bool writeSaveText(const Store::Map& values, std::string& out, std::string& problem) {
    out = "{\n  \"format\": " + json(std::string(kFormat)).dump() + ",\n  \"version\": " + json(kVersion).dump() +
          ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        std::string line;
        // The key and the value are converted in separate try blocks so that the message can say
        // which of the two has the bad bytes.
        try {
            line = json(key).dump();
        } catch (const json::type_error&) {
            problem = "key " + shownKey(key) + " is not valid UTF-8";
            return false;
        }
        // JSON has no way to write NaN or an infinity, so these have to be caught before the
        // number becomes text.
        if (const float* f = std::get_if<float>(&value); f != nullptr && !std::isfinite(*f)) {
            problem = "the float stored under " + shownKey(key) + " is not a finite number";
            return false;
        }
        try {
            line += ": " + valueText(value);
        } catch (const json::type_error&) {
            problem = "the string stored under " + shownKey(key) + " is not valid UTF-8";
            return false;
        }
        // The comma goes in front of every entry but the first, so none is left trailing after the
        // last, which JSON would not allow.
        out += first ? "\n    " : ",\n    ";
        out += line;
        first = false;
    }
    // With no entries the brace closes on the same line, giving "values": {}.
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return true;
}

bool readSaveText(std::string_view text, std::span<const keys::KeyInfo> known, Store::Map& values,
                  std::string& problem) {
    if (text.empty()) {
        problem = "the file is empty";
        return false;
    }
    if (firstTooDeep(text, static_cast<std::size_t>(kMaxSaveNesting))) {
        problem = "arrays and objects are nested more than " + std::to_string(kMaxSaveNesting) + " levels deep";
        return false;
    }
    // A member given twice would leave one of its values unread (the parser keeps the last),
    // so the first repeated name is noted on the way.
    std::vector<std::set<std::string, std::less<>>> names;
    std::string repeatedName;
    // `names` is a stack with one set for each object still open, and a key is checked only
    // against the innermost. The many entries that each hold "int" therefore do not clash, while
    // "gas" twice inside "values" does. Keys arrive with escapes decoded, so two spellings of one
    // name are caught too. Returning true keeps the parsed element; false would drop it from the
    // document.
    const auto watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            names.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!names.empty()) names.pop_back();
        } else if (event == json::parse_event_t::key && !names.empty() && repeatedName.empty() && parsed.is_string()) {
            const auto& name = parsed.get_ref<const std::string&>();
            if (!names.back().insert(name).second) repeatedName = name;
        }
        return true;
    };
    json doc;
    try {
        doc = json::parse(text, watch);
    } catch (const json::exception& e) {
        problem = "not valid JSON: " + jsonErrorText(e.what());
        return false;
    }
    // Looked at only once the parse has succeeded, so broken JSON is reported as such even when a
    // name was repeated before the break.
    if (!repeatedName.empty()) {
        problem = "the name " + shownKey(repeatedName) + " is given twice in one object";
        return false;
    }
    return readSave(doc, known, values, problem);
}

}  // namespace wr
