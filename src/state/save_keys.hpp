#pragma once
// The keys of the saved progress store, each with the one type it is read and written with.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/save/store.hpp"

namespace wr::keys {

inline constexpr SaveKey<std::int32_t> nyawakucing{"nyawakucing"};          // owned heart slots
inline constexpr SaveKey<float> Uangikan{"Uangikan"};                       // fish money
inline constexpr SaveKey<float> HighScore{"HighScore"};                     // best score, whole
inline constexpr SaveKey<std::string> gas{"gas"};                           // first-start marker
inline constexpr SaveKey<std::int32_t> nonaktiftutorial{"nonaktiftutorial"};  // 2 = show tutorial
inline constexpr SaveKey<std::int32_t> storytombolmenuawal{"storytombolmenuawal"};  // story menu button
inline constexpr SaveKey<std::int32_t> Harga{"Harga"};                      // next heart-slot price
inline constexpr SaveKey<std::int32_t> cobaa2{"cobaa2"};                    // 2 = fourth slot open
inline constexpr SaveKey<std::int32_t> cobaa3{"cobaa3"};                    // 3 = fifth slot open
inline constexpr SaveKey<std::string> beli2{"beli2"};                       // second character owned
inline constexpr SaveKey<std::string> beli3{"beli3"};                       // third character owned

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

// Every key, for tools that list or check the store.
inline constexpr std::array<KeyInfo, 11> all{
    keyInfo(nyawakucing), keyInfo(Uangikan), keyInfo(HighScore), keyInfo(gas),
    keyInfo(nonaktiftutorial), keyInfo(storytombolmenuawal), keyInfo(Harga),
    keyInfo(cobaa2), keyInfo(cobaa3), keyInfo(beli2), keyInfo(beli3),
};

}  // namespace wr::keys
