#include "engine/save/store.hpp"

#include <cstring>

namespace wr {

namespace {

bool sameValue(const Store::Value& a, const Store::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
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
    return it->second;
}

void Store::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

void Store::replaceAll(Map values) { values_ = std::move(values); }

void Store::put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        changed_ = true;
        return;
    }
    if (!sameValue(it->second, value)) {
        it->second = std::move(value);
        changed_ = true;
    }
}

}  // namespace wr
