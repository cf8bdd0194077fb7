#pragma once
// Boolean parameters of the animation state machines, set by name.

#include <string_view>

namespace wr::flags {

inline constexpr std::string_view lompat{"lompat"};                      // jumping
inline constexpr std::string_view kebawah{"kebawah"};                    // sliding
inline constexpr std::string_view jurus{"jurus"};                        // falling-star skill
inline constexpr std::string_view panggiltengkorak{"panggiltengkorak"};  // skeleton skill
inline constexpr std::string_view putar{"putar"};                        // road sign spinning

}  // namespace wr::flags
