#pragma once
// The hit effect of an obstacle that hurts the hero: shows an effect for 0.6 s and shakes the
// camera for 0.15 s, as a task of its own. Skill objects ("box2", "box3") end its reactions.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class efekluka : public Component {
public:
    Object efek;          // the hit effect, shown for 0.6 s
    Object Camerashaker;  // the camera, which carries a camerashaker
    bool can = false;     // still reacts to the hero
    bool stopgetar = false;

    static constexpr std::string_view typeName = "efekluka";
    static void describe(TypeBuilder<efekluka>& type);

    void start() override;
    void contactBegin(const Contact& c) override;

private:
    void shake();
    void nonaktifefek();
};

}  // namespace wr
