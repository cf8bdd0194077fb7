#pragma once
// What characters 2 and 3 cost in the character shop: the saved fish money must be more than
// `moreThan`, and `price` is charged.

namespace wr {

struct CatPrice {
    float moreThan;
    float price;
};

inline constexpr CatPrice kCat2Price{499.0f, 500.0f};
inline constexpr CatPrice kCat3Price{209.0f, 210.0f};

}  // namespace wr
