#pragma once
// The fixed words held by the text keys of the store. Readers compare for exact equality;
// any other value, an empty one included, matches neither word of a pair.

#include <string_view>

namespace wr::markers {

// "gas": whether the first-run sequence is still to be shown.
inline constexpr std::string_view dorun{"dorun"};            // not shown yet
inline constexpr std::string_view bukandorun{"bukandorun"};  // shown

// "beli2": the second character.
inline constexpr std::string_view dorun2{"dorun2"};            // bought
inline constexpr std::string_view bukandorun2{"bukandorun2"};  // not bought

// "beli3": the third character.
inline constexpr std::string_view dorun3{"dorun3"};            // bought
inline constexpr std::string_view bukandorun3{"bukandorun3"};  // not bought

}  // namespace wr::markers
