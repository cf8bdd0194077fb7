#pragma once
// Floats and doubles as short text: the fewest significant digits that read back (strtof,
// strtod) as the very same value, laid out the way the text that holds them wants. Every
// text uses "." as its decimal point whatever the C locale says, so that a save, a replay or
// a label written under one locale reads the same under any other.
//
// Not every library the game is built with has floating-point std::to_chars, so the digits
// come from printf's correctly rounded "%.*e", tried with one digit more until they read back.

#include <string>

namespace wr {

// Where the digits go. D is the shortest digits, E the power of ten of the first one.
enum class FloatLayout {
    // As printf's "%g" with D's length as precision: d.ddde±XX when E is below -4 or not
    // below the number of digits, else plain: "0.1", "0.0001", "1e-05", "1e+02", "123.5".
    General,
    // Plain while E is from -5 to 15, else d.ddde±XX. A whole value is written with all its
    // digits as it is held: "100", "0.00001", "1e-06", "999999986991104" (the float nearest
    // 1e15), "1e+16".
    Plain,
    // As the C++ library's std::to_chars writes a float: whichever of plain and d.ddde±XX
    // takes fewer characters, plain on a tie ("100", "10000", "1e+05", "0.001", "1e-04",
    // "123456792"), and D is the fewest digits of any decimal that reads back, the nearest
    // such: at a power of two, where the gap to the float below is half the gap above, that
    // can be one digit fewer than the correctly rounded digits need.
    Shortest,
};

// How the text will be read back, which decides how many digits it needs.
enum class FloatReader {
    Float,          // to the nearest float at once (strtof)
    ThroughDouble,  // to the nearest double, then to the float nearest that (a JSON reader)
};

// The shortest text of `value` in `layout` that `reader` reads back as `value`. Zero is "0" or
// "-0"; NaN is "nan" (whatever its sign) and the infinities "inf" and "-inf". The exponent has
// a sign and at least two digits.
std::string shortestText(float value, FloatLayout layout, FloatReader reader = FloatReader::Float);
std::string shortestText(double value, FloatLayout layout);

// The float nearest to `d`, as a compiler rounds a double to a float, for every double that
// rounds to a finite float: below FLT_MAX plus half its step (the shortest text of FLT_MAX,
// 3.4028235e+38, is a little above FLT_MAX itself). False for any other double and NaN.
bool floatOfDouble(double d, float& out);

}  // namespace wr
