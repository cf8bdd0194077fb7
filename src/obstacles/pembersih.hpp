#pragma once
// Removes its object at once when it meets the clean-up object, and 1 s after the hero
// touches it; the earlier of the two removals wins.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class pembersih : public Component {
public:
    static constexpr std::string_view typeName = "pembersih";
    static void describe(TypeBuilder<pembersih>& type);

    void contactBegin(const Contact& c) override;
};

}  // namespace wr
