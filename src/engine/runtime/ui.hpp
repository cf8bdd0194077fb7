#pragma once
// User-interface parts a scene object may carry: a text label, an image and a button.
// They are plain data: components write them, front ends draw them.

#include <string>
#include <vector>

#include "engine/runtime/keys.hpp"

namespace wr {

struct UiLabel {
    std::string text;
};

struct UiImage {
    std::string picture;
    bool enabled = true;

    float fill() const { return fill_; }
    // The fill amount is kept within 0..1, as a player would see it.
    void setFill(float amount) { fill_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

private:
    float fill_ = 1.0f;
};

// A button runs its bindings, in their order, when pressed while shown and interactable.
// The bindings themselves are resolved by the program when the object is built.
struct UiButton {
    bool interactable = true;
    std::vector<Key> keys;  // keys that press this button, for players without a pointer
};

}  // namespace wr
