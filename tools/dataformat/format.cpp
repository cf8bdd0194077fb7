/*
 * Turns JSON text into a document and a document into its one canonical layout. parseData checks
 * nesting and repeated keys on the raw text before the parser builds anything. canonical then
 * walks the document through write, which puts a value on one line with compact or breaks it and
 * calls itself for the children. The output grows in a single string handed down by reference.
 */
#include "format.hpp"

#include <vector>

#include "engine/data/json_text.hpp"

namespace wr::dataformat {

namespace {

using Json = nlohmann::ordered_json;

// The strict handler makes dump throw on a string that is not valid UTF-8 rather than replace its
// bytes.
std::string scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::strict); }

std::string compact(const Json& v) {
    if (v.is_object()) {
        std::string s = "{";
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it != v.begin()) s += ", ";
            s += scalar(Json(it.key())) + ": " + compact(it.value());
        }
        return s + "}";
    }
    if (v.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + compact(v[i]);
        return s + "]";
    }
    return scalar(v);
}

bool allObjects(const Json& v) {
    if (!v.is_array() || v.empty()) return false;
    for (const auto& item : v) {
        if (!item.is_object()) return false;
    }
    return true;
}

// `v` written at column `indent` after `lead` columns of key; `comma` when one follows.
void write(const Json& v, std::size_t indent, std::size_t lead, bool comma, std::size_t depth, std::string& out) {
    // An empty list or object counts as a plain value, so it prints as [] or {} at any depth.
    const bool container = (v.is_object() || v.is_array()) && !v.empty();
    const bool forced = depth == 0 || (depth == 1 && allObjects(v));
    if (!container || !forced) {
        const std::string line = compact(v);
        // At indent 4 with no key, 105 characters and a comma make exactly 110 and stay on one
        // line; 106 break.
        if (!container || indent + lead + line.size() + (comma ? 1 : 0) <= kWidth) {
            out += line;
            return;
        }
    }
    const std::string inner(indent + 2, ' ');
    out += v.is_object() ? "{\n" : "[\n";
    std::size_t n = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++n) {
        const bool more = n + 1 < v.size();
        out += inner;
        std::size_t keyLead = 0;
        if (v.is_object()) {
            const std::string key = scalar(Json(it.key())) + ": ";
            out += key;
            keyLead = key.size();
        }
        write(*it, indent + 2, keyLead, more, depth + 1, out);
        // The comma is written here, by the parent; the child was told of it only to count its
        // width.
        out += more ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}

}  // namespace

std::string canonical(const Json& doc) {
    std::string out;
    write(doc, 0, 0, false, 0, out);
    return out + "\n";
}

bool parseData(const std::string& text, Json& out, std::string& error) {
    // Depth is checked first because compact and write recurse once per level.
    if (auto deep = tooDeep(text)) {
        error =
            "lists and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels at " + describe(*deep);
        return false;
    }
    if (auto twice = repeatedKey(text)) {
        error = "the key \"" + twice->key + "\" appears twice in one object, at " + describe(twice->at);
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1 and placeOf takes an offset from 0; a byte of 0 stays 0
        // instead of wrapping round.
        error = "not valid JSON at " + describe(placeOf(text, e.byte > 0 ? e.byte - 1 : 0));
        return false;
    } catch (const Json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace wr::dataformat
