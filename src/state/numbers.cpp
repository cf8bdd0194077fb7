#include "state/numbers.hpp"

#include <cmath>
#include <cstdio>

#include "engine/base/number_text.hpp"

namespace wr {

namespace {

// From 2^23 on, every float is a whole number.
constexpr float kAllWhole = 8388608.0f;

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

    if (roundHalfEven(v) == v) {
        char text[64];  // the largest float in plain digits needs 40 characters
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));  // no decimal point to localise
        return text;
    }
    return shortestText(v, FloatLayout::General);
}

std::string numberText(std::int32_t v) { return std::to_string(v); }

}  // namespace wr
