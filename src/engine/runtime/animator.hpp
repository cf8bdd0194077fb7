#pragma once
// Animation state machine of a scene object: named boolean flags that components set and
// states that front ends pick a picture from.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wr {

struct AnimState {
    std::string name;
    // The state applies when every listed flag has the listed value; the first state that
    // applies is shown, so the most specific state is listed first.
    std::vector<std::pair<std::string, bool>> when;
    std::vector<std::string> pictures;  // one picture, or a short sequence, paced by game time
    float framesPerSecond = 8.0f;
    // The state applies only while the game is paused (time scale 0): a standing pose for a
    // world that has stopped.
    bool whenPaused = false;
};

class Animator {
public:
    Animator() = default;
    Animator(std::vector<std::string> flags, std::vector<AnimState> states);

    // Setting a flag the machine does not have changes nothing, as in the engines we mirror.
    void setFlag(std::string_view name, bool value);
    bool flag(std::string_view name) const;
    bool hasFlag(std::string_view name) const;

    const std::vector<std::pair<std::string, bool>>& flags() const { return flags_; }
    const std::vector<AnimState>& states() const { return states_; }
    // The state shown now, or null when none applies.
    const AnimState* current(bool paused) const;

private:
    std::vector<std::pair<std::string, bool>> flags_;
    std::vector<AnimState> states_;
};

}  // namespace wr
