#pragma once
// The keys of the saved progress store, each with the one type it is read and written with.

#include <array>
#include <cstdint>
#include <string>

#include "engine/save/key_info.hpp"
#include "engine/save/store.hpp"

namespace wr::keys {

inline constexpr SaveKey<std::int32_t> nyawakucing{"nyawakucing"};                  // owned heart slots
inline constexpr SaveKey<float> Uangikan{"Uangikan"};                               // fish money
inline constexpr SaveKey<float> HighScore{"HighScore"};                             // best score, whole
inline constexpr SaveKey<std::string> gas{"gas"};                                   // first-start marker
inline constexpr SaveKey<std::int32_t> nonaktiftutorial{"nonaktiftutorial"};        // 2 = show tutorial
inline constexpr SaveKey<std::int32_t> storytombolmenuawal{"storytombolmenuawal"};  // story menu button
inline constexpr SaveKey<std::int32_t> Harga{"Harga"};                              // next heart-slot price
inline constexpr SaveKey<std::int32_t> cobaa2{"cobaa2"};                            // 2 = fourth slot open
inline constexpr SaveKey<std::int32_t> cobaa3{"cobaa3"};                            // 3 = fifth slot open
inline constexpr SaveKey<std::string> beli2{"beli2"};                               // second character owned
inline constexpr SaveKey<std::string> beli3{"beli3"};                               // third character owned

// Every key, for tools that list or check the store.
inline constexpr std::array<KeyInfo, 11> all{
    keyInfo(nyawakucing),
    keyInfo(Uangikan),
    keyInfo(HighScore),
    keyInfo(gas),
    keyInfo(nonaktiftutorial),
    keyInfo(storytombolmenuawal),
    keyInfo(Harga),
    keyInfo(cobaa2),
    keyInfo(cobaa3),
    keyInfo(beli2),
    keyInfo(beli3),
};

}  // namespace wr::keys
