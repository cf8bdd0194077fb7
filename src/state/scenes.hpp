#pragma once
// The scene table: every scene index of the game by its role. Index 0 is loaded at start.

namespace wr::scenes {

inline constexpr int mainMenu = 0;
inline constexpr int run = 1;
inline constexpr int characterChange = 2;
inline constexpr int story = 3;
inline constexpr int characterShop = 4;
inline constexpr int shopHub = 5;
inline constexpr int heartShop = 6;
inline constexpr int firstRun = 7;
inline constexpr int info = 8;

}  // namespace wr::scenes
