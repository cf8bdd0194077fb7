#pragma once
// What a game tells the engine of its saved keys: each key's name and the one type it is read
// and written with, so that a save file can be checked and read back with the right types.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/save/store.hpp"

namespace wr::keys {

enum class KeyType { Integer, Float, Text };

struct KeyInfo {
    std::string_view name;
    KeyType type;
};

template <class T>
constexpr KeyInfo keyInfo(SaveKey<T> key) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return {key.name, KeyType::Integer};
    } else if constexpr (std::is_same_v<T, float>) {
        return {key.name, KeyType::Float};
    } else {
        static_assert(std::is_same_v<T, std::string>);
        return {key.name, KeyType::Text};
    }
}

}  // namespace wr::keys
