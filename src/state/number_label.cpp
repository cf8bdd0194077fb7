/*
 * Skips the text when nothing changed; written_ forces the first write, and NaN is rewritten each
 * time because it never equals itself.
 */
#include "state/number_label.hpp"

#include "state/numbers.hpp"

namespace wr {

void NumberLabel::show(const Object& target, std::string_view prefix, float number) {
    if (written_ && number == number_ && target == target_ && prefix == prefix_) return;
    target.setText(std::string(prefix) + numberText(number));
    written_ = true;
    target_ = target;
    prefix_ = prefix;
    number_ = number;
}

}  // namespace wr
