/*
 * Holds the progress values in a sorted map and records whether they need saving. The three
 * setters all go through put, which checks the value and raises changed_ only when it differs from
 * the one held. Getters leave the map alone and give the fallback for an absent key or another
 * type. Loading goes through replaceAll, which does not touch the flag.
 */
#include "engine/save/store.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/check.hpp"

namespace wr {

namespace {

// Floats are compared by their bits because == takes 0.0 and -0.0 as equal, and a change of sign
// would then never be saved. A change of type counts too: int 2 and float 2 differ.
bool sameValue(const Store::Value& a, const Store::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

// A NaN or an infinity in the store is a fault of the code that put it there: saved, it
// would never compare equal or add up again, and the save document has no room for it.
void checkFinite(std::string_view key, const Store::Value& value) {
    const float* f = std::get_if<float>(&value);
    WR_CHECK(f == nullptr || std::isfinite(*f), ("the store keeps only finite numbers, and the float given for key \"" +
                                                 std::string(key) + "\" is " + (std::isnan(*f) ? "NaN" : "infinite"))
                                                    .c_str());
}

}  // namespace

std::int32_t Store::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float Store::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

void Store::setInt(std::string_view key, std::int32_t value) { put(key, value); }
void Store::setFloat(std::string_view key, float value) { put(key, value); }
void Store::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }

std::optional<Store::Value> Store::find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // The caller gets a copy, which later writes to the store do not affect.
    return it->second;
}

void Store::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

void Store::eraseAll() {
    if (values_.empty()) return;
    values_.clear();
    changed_ = true;
}

void Store::replaceAll(Map values) {
    // Everything is checked before the old contents are replaced. changed_ stays as it was, so a
    // change already pending remains pending.
    for (const auto& [key, value] : values) checkFinite(key, value);
    values_ = std::move(values);
}

void Store::put(std::string_view key, Value value) {
    checkFinite(key, value);
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The lookup works on the string_view directly, thanks to the map's std::less<>; a
        // std::string is built only for a new key.
        values_.emplace(std::string(key), std::move(value));
        changed_ = true;
        return;
    }
    // Writing the same value again, even every frame, leaves changed_ alone and so causes no save.
    if (!sameValue(it->second, value)) {
        it->second = std::move(value);
        changed_ = true;
    }
}

}  // namespace wr
