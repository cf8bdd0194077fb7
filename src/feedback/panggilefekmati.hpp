#pragma once
// An effect that removes itself 3 s of game time after it starts.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class panggilefekmati : public Component {
public:
    static constexpr std::string_view typeName = "panggilefekmati";
    static void describe(TypeBuilder<panggilefekmati>& type);

    void start() override;
};

}  // namespace wr
