#pragma once
// Removes its ground piece at once when it meets the clean-up object.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class pembersihtanah : public Component {
public:
    static constexpr std::string_view typeName = "pembersihtanah";
    static void describe(TypeBuilder<pembersihtanah>& type);

    void contactBegin(const Contact& c) override;
};

}  // namespace wr
