/*
 * Keeps the flags as a list of name and value pairs searched in order, and picks the shown state
 * by testing the states against them.
 */
#include "engine/runtime/animator.hpp"

namespace wr {

Animator::Animator(std::vector<std::string> flags, std::vector<AnimState> states) : states_(std::move(states)) {
    flags_.reserve(flags.size());
    // Flags begin as false until a component sets them.
    for (auto& f : flags) flags_.emplace_back(std::move(f), false);
}

void Animator::setFlag(std::string_view name, bool value) {
    for (auto& f : flags_) {
        if (f.first == name) {
            f.second = value;
            return;
        }
    }
}

bool Animator::flag(std::string_view name) const {
    for (const auto& f : flags_) {
        if (f.first == name) return f.second;
    }
    return false;
}

bool Animator::hasFlag(std::string_view name) const {
    for (const auto& f : flags_) {
        if (f.first == name) return true;
    }
    return false;
}

const AnimState* Animator::current(bool paused) const {
    for (const auto& s : states_) {
        // A state with no conditions applies whenever this holds, so it hides those listed after
        // it.
        bool applies = !s.whenPaused || paused;
        for (const auto& [flagName, value] : s.when) {
            // An unknown flag reads as false, so a condition asking for false is met by it.
            if (flag(flagName) != value) {
                applies = false;
                break;
            }
        }
        if (applies) return &s;
    }
    return nullptr;
}

}  // namespace wr
