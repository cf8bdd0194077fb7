#pragma once
// An object of scene data read through a table of its keys: the keys it may hold are the
// table's keys, so a key is allowed exactly when something reads it. A message naming an
// unknown key lists the known ones in table order.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/data/scene_values.hpp"

namespace wr::scene {

// `Site` is what the handlers fill and read against (the object, its tree, its place).
template <class Site>
struct KeyRule {
    std::string_view key;
    // Reads the key's value; returns false once it has recorded an error. None: the key is
    // read by another step (an object's "name" and "button" by the tree walk).
    bool (*read)(Site&, const Json&) = nullptr;
    // Read after every key that is not late, whatever its place in the table: the place orders
    // the known keys in messages, `late` puts the key's checks after the others'.
    bool late = false;
};

template <class Site, std::size_t N>
using KeyTable = std::array<KeyRule<Site>, N>;

// `j` is an object with only the table's keys, else "unknown key ... (known keys: ...)".
template <class Site, std::size_t N>
bool onlyTableKeys(Values& values, const KeyTable<Site, N>& table, const Json& j, const Where& w) {
    std::array<std::string_view, N> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = table[i].key;
    return values.onlyKeys(j, keys, w);
}

// Reads every key of the table that `j` holds with its handler, in table order, the late ones
// last; stops at the first that fails.
template <class Site, std::size_t N>
bool readTableKeys(const KeyTable<Site, N>& table, Site& site, const Json& j) {
    for (const bool late : {false, true}) {
        for (const KeyRule<Site>& rule : table) {
            if (!rule.read || rule.late != late) continue;
            if (auto v = j.find(rule.key); v != j.end() && !rule.read(site, *v)) return false;
        }
    }
    return true;
}

}  // namespace wr::scene
