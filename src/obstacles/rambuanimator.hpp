#pragma once
// The road sign: spins (animation flag "putar") when the hero runs into it, unless a slide
// key was pressed less than 2 s ago; removed by the clean-up object.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class rambuanimator : public Component {
public:
    bool hancur = false;  // slide window open: the hero passes under
    Object animator;      // own state machine, taken at the start step

    static constexpr std::string_view typeName = "rambuanimator";
    static void describe(TypeBuilder<rambuanimator>& type);

    void start() override;
    void tick() override;
    void contactBegin(const Contact& c) override;

private:
    void JedaMeluncur();
};

}  // namespace wr
