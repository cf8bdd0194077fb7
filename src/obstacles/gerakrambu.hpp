#pragma once
// A road sign's mover: it declares a speed but does not move its object.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class gerakrambu : public Component {
public:
    float speed = 0.0f;  // set in the scene; nothing reads it

    static constexpr std::string_view typeName = "gerakrambu";
    static void describe(TypeBuilder<gerakrambu>& type);
};

}  // namespace wr
