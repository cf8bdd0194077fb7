#pragma once
// The flying paper: destroyed by the hero unless a slide key was pressed less than 2 s ago,
// by the clean-up object at once and by a skill object 0.3 s later.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurkertas : public Component {
public:
    bool hancur = false;  // slide window open: the hero passes under

    static constexpr std::string_view typeName = "hancurkertas";
    static void describe(TypeBuilder<hancurkertas>& type);

    void start() override;
    void tick() override;
    void contactBegin(const Contact& c) override;

private:
    void JedaMeluncur();
};

}  // namespace wr
