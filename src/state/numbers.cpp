#include "state/numbers.hpp"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace wr {

namespace {

// From 2^23 on, every float is a whole number.
constexpr float kAllWhole = 8388608.0f;

// printf and strtof follow the C locale's decimal point; labels always use ".".
std::string withDotSeparator(const char* text) {
    const std::string_view out(text);
    const std::string_view point = std::localeconv()->decimal_point;
    if (point.empty() || point == ".") return std::string(out);
    const auto at = out.find(point);
    if (at == std::string_view::npos) return std::string(out);
    return std::string(out.substr(0, at)) + "." + std::string(out.substr(at + point.size()));
}

}  // namespace

float roundHalfEven(float v) {
    if (!(std::fabs(v) < kAllWhole)) return v;  // already whole, or NaN
    // Below 2^23 both the truncation and the remaining fraction are exact, so no step
    // here is subject to the rounding mode.
    const auto whole = static_cast<std::int32_t>(v);
    const float fraction = std::fabs(v - static_cast<float>(whole));
    std::int32_t result = whole;
    if (fraction > 0.5f || (fraction == 0.5f && whole % 2 != 0)) {
        result += v < 0.0f ? -1 : 1;
    }
    return std::copysign(static_cast<float>(result), v);
}

std::string numberText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0.0f ? "-Infinity" : "Infinity";
    if (v == 0.0f) return "0";

    char text[64];  // the largest float in plain digits needs 40 characters
    if (roundHalfEven(v) == v) {
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));
        return text;
    }
    // Nine significant digits always read back exactly, so the loop ends there at the latest.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return withDotSeparator(text);
}

std::string numberText(std::int32_t v) {
    return std::to_string(v);
}

}  // namespace wr
