#pragma once
// An object of scene data read through a table of its keys: the keys it may hold are the
// table's keys, so a key is allowed exactly when something reads it. A message naming an
// unknown key, or a part that is not an object, lists the known keys in table order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/data/scene_values.hpp"

namespace wr::scene {

// Which pass of `readTableKeys` reads a key. The table's place orders the known keys in
// messages and the checks within a pass; the pass puts a key's checks before or after the
// others', so that of several faults in one object the same one is always reported first.
enum class Pass : std::uint8_t { Early, InPlace, Late };

inline constexpr Pass kEarly = Pass::Early;
inline constexpr Pass kLate = Pass::Late;

// `Site` is what the handlers fill and read against (the object, its tree, its place).
template <class Site>
struct KeyRule {
    std::string_view key;
    // Reads the key's value; returns false once it has recorded an error. None: the key is
    // read by another step (an object's "name" and "button", a file's "objects": the tree walk).
    bool (*read)(Site&, const Json&) = nullptr;
    Pass pass = Pass::InPlace;
};

template <class Site, std::size_t N>
using KeyTable = std::array<KeyRule<Site>, N>;

// The table's keys, in the order messages list them.
template <class Site, std::size_t N>
constexpr std::array<std::string_view, N> tableKeys(const KeyTable<Site, N>& table) {
    std::array<std::string_view, N> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = table[i].key;
    return keys;
}

// `j` is an object with only the table's keys, else "unknown key ... (known keys: ...)".
template <class Site, std::size_t N>
bool onlyTableKeys(Values& values, const KeyTable<Site, N>& table, const Json& j, const Where& w) {
    return values.onlyKeys(j, tableKeys(table), w);
}

// The same for a part of an object, which must be an object: else
// "NAME: expected an object with "a", "b", got ...".
template <class Site, std::size_t N>
bool onlyPartKeys(Values& values, std::string_view name, const KeyTable<Site, N>& table, const Json& j,
                  const Where& w) {
    return values.part(j, name, tableKeys(table), w);
}

// Reads every key of the table that `j` holds with its handler: the early ones, then the
// others but the late ones, then the late ones, each pass in table order. Stops at the first
// that fails.
template <class Site, std::size_t N>
bool readTableKeys(const KeyTable<Site, N>& table, Site& site, const Json& j) {
    for (const Pass pass : {Pass::Early, Pass::InPlace, Pass::Late}) {
        for (const KeyRule<Site>& rule : table) {
            if (!rule.read || rule.pass != pass) continue;
            if (auto v = j.find(rule.key); v != j.end() && !rule.read(site, *v)) return false;
        }
    }
    return true;
}

}  // namespace wr::scene
