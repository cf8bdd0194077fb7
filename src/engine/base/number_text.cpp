#include "engine/base/number_text.hpp"

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace wr {

namespace {

// A finite value as its significant digits (no trailing zeros; zero is "0") and the power of
// ten of the first one: 0.00125 is "125" and -3.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal parse(const char* text) {
    Decimal d;
    const char* c = text;
    if (*c == '-') {
        d.negative = true;
        ++c;
    }
    // The digits around the locale's decimal point, whatever that is, up to the exponent.
    for (; *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9') d.digits += *c;
    }
    d.exponent = std::atoi(c + 1);
    return d;
}

// `d` as strtod reads it under the current locale.
std::string localeText(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    out += std::localeconv()->decimal_point;
    out += d.digits.substr(1) + "e" + std::to_string(d.exponent);
    return out;
}

// The decimal of as many digits as `d` one step further from zero, without trailing zeros.
Decimal stepOut(Decimal d) {
    std::size_t at = d.digits.size();
    while (at > 0 && d.digits[at - 1] == '9') d.digits[--at] = '0';
    if (at == 0) {
        d.digits.insert(0, 1, '1');
        ++d.exponent;
    } else {
        ++d.digits[at - 1];
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

template <class Float>
bool readsBack(const char* text, Float value, FloatReader reader) {
    if constexpr (std::is_same_v<Float, float>) {
        if (reader == FloatReader::ThroughDouble) {
            float back = 0.0f;
            return floatOfDouble(std::strtod(text, nullptr), back) && back == value;
        }
        return std::strtof(text, nullptr) == value;
    } else {
        return std::strtod(text, nullptr) == value;
    }
}

template <class Float>
Decimal shortestDecimal(Float value, FloatLayout layout, FloatReader reader) {
    // Nine significant digits tell any two floats apart, seventeen any two doubles.
    constexpr int kMost = std::numeric_limits<Float>::max_digits10;
    // Only at a power of two can a decimal read back when the correctly rounded one of as
    // many digits does not: the rounded one fell into the narrow gap below, and the next
    // decimal up may still be inside the wide gap above.
    int exponent = 0;
    const bool narrowBelow = layout == FloatLayout::Shortest && std::frexp(std::fabs(value), &exponent) == Float(0.5);
    // printf and strtod agree on the locale's decimal point, so the check holds under any.
    char text[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == kMost || readsBack(text, value, reader)) return parse(text);
        if (narrowBelow) {
            const Decimal up = stepOut(parse(text));
            if (readsBack(localeText(up).c_str(), value, reader)) return up;
        }
    }
}

int digitCount(int n) {
    int count = 1;
    for (; n >= 10; n /= 10) ++count;
    return count;
}

// d.ddde±XX, as printf writes it: a sign and at least two digits in the exponent.
std::string scientific(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    out += d.exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(d.exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

int scientificLength(const Decimal& d) {
    const int count = static_cast<int>(d.digits.size());
    return count + (count > 1 ? 1 : 0) + 2 + std::max(2, digitCount(std::abs(d.exponent)));
}

// The digits without an exponent. A whole value is written as it is held, all its digits:
// "%.0f" writes no decimal point, so the locale cannot reach it.
template <class Float>
std::string plain(const Decimal& d, Float value) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= count - 1) {
        char text[512];  // the largest double has 309 digits
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    std::string out = d.negative ? "-" : "";
    if (d.exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    } else {
        const auto whole = static_cast<std::size_t>(d.exponent + 1);
        out += d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
    return out;
}

int plainLength(const Decimal& d) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return count + 1 - d.exponent;
    if (d.exponent < count - 1) return count + 1;
    return d.exponent + 1;
}

template <class Float>
std::string textOf(Float value, FloatLayout layout, FloatReader reader) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const Decimal d = shortestDecimal(value, layout, reader);
    bool usePlain = true;
    switch (layout) {
        case FloatLayout::General: usePlain = d.exponent >= -4 && d.exponent < static_cast<int>(d.digits.size()); break;
        case FloatLayout::Plain: usePlain = d.exponent >= -5 && d.exponent <= 15; break;
        case FloatLayout::Shortest: usePlain = plainLength(d) <= scientificLength(d); break;
    }
    return usePlain ? plain(d, value) : scientific(d);
}

}  // namespace

std::string shortestText(float value, FloatLayout layout, FloatReader reader) { return textOf(value, layout, reader); }

std::string shortestText(double value, FloatLayout layout) { return textOf(value, layout, FloatReader::Float); }

bool floatOfDouble(double d, float& out) {
    constexpr double kRoundsToInfinity = 0x1.ffffffp+127;
    if (!(std::fabs(d) < kRoundsToInfinity)) return false;
    if (d > static_cast<double>(FLT_MAX)) {
        out = FLT_MAX;
    } else if (d < -static_cast<double>(FLT_MAX)) {
        out = -FLT_MAX;
    } else {
        out = static_cast<float>(d);
    }
    return true;
}

}  // namespace wr
