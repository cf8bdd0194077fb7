#pragma once
// The skeleton of skill 3: gone at the end of the frame in which it first meets an enemy
// ("musuh") or a flying paper ("kertas"); anything else it touches leaves it standing.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class hancurskeleton : public Component {
public:
    static constexpr std::string_view typeName = "hancurskeleton";
    static void describe(TypeBuilder<hancurskeleton>& type);

    void contactBegin(const Contact& c) override;
};

}  // namespace wr
