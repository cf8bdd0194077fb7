#pragma once
// Number helpers shared by everything that shows or stores a number.

#include <cstdint>
#include <string>

namespace wr {

// Nearest whole number, ties to the even neighbour: 12.5 -> 12, 13.5 -> 14, -2.5 -> -2.
// Does not depend on the floating-point rounding mode. NaN and infinities pass through;
// the sign of zero is kept (-0.4 -> -0).
float roundHalfEven(float v);

// A float as a label shows it: a whole value in plain digits ("12", "-3", "16777216",
// "10000000000"; negative zero is "0"), any other value in the shortest "%g" text that
// reads back as the same float ("0.5", "3.3333333"), always with "." as separator.
// NaN and infinities read "NaN", "Infinity" and "-Infinity".
std::string numberText(float v);

// An integer in plain decimal.
std::string numberText(std::int32_t v);

}  // namespace wr
