#pragma once
// A number a component shows on a label after a prefix ("Score : 120"): the text is made and
// written only when the number, the prefix or the label differs from what it last wrote, so a
// label whose value stays the same frame after frame costs a comparison, not a text. The
// component that holds it must be the label's only writer; the text shown is the same as
// writing it every time.

#include <string>
#include <string_view>

#include "engine/runtime/object.hpp"

namespace wr {

class NumberLabel {
public:
    // The label of `target` reads `prefix` and numberText(number) (state/numbers.hpp).
    void show(const Object& target, std::string_view prefix, float number);

private:
    bool written_ = false;
    Object target_;
    std::string prefix_;
    float number_ = 0.0f;  // compared by value: 0 and -0 read "0" alike
};

}  // namespace wr
