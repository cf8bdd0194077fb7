#pragma once
// Does nothing: it only marks an object, and has no steps of its own.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class imunefekluka : public Component {
public:
    static constexpr std::string_view typeName = "imunefekluka";
    static void describe(TypeBuilder<imunefekluka>& type);
};

}  // namespace wr
