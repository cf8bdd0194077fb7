#pragma once
// Tags of scene objects, compared by contact handlers and used to find objects.

#include <string_view>

namespace wr::tags {

inline constexpr std::string_view Player{"Player"};        // the hero
inline constexpr std::string_view Player2{"Player2"};      // hero-side object that defeats like the hero
inline constexpr std::string_view tanah{"tanah"};          // ground pieces
inline constexpr std::string_view musuh{"musuh"};          // enemy, one unit of damage
inline constexpr std::string_view musuh2{"musuh2"};        // enemy, two units of damage
inline constexpr std::string_view kertas{"kertas"};        // flying paper, three units unless sliding
inline constexpr std::string_view heal{"heal"};            // heal item, one unit back
inline constexpr std::string_view box{"box"};              // clean-up object
inline constexpr std::string_view box2{"box2"};            // skill object that defeats what it meets
inline constexpr std::string_view box3{"box3"};            // ends an enemy's hit effects
inline constexpr std::string_view pelindung{"pelindung"};  // anchor the shield follows

}  // namespace wr::tags
