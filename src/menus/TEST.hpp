#pragma once
// The main menu's first-run redirect and its story button.
//
// Its wake step sends a fresh installation to the first-run scene: it sets TEST.go to "dorun",
// reads the saved "gas" with TEST.go as the default and requests scene 7 when the value is
// exactly "dorun"; the time scale is left alone. The scrolling mover `aaa` derives from this
// class and so runs the same check whenever one of its objects wakes, spawned copies
// included.
//
// `Object::get<TEST>()` finds a component by dynamic_cast, so it also returns an `aaa`.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class TEST : public Component {
public:
    static constexpr std::string_view typeName = "TEST";
    static void describe(TypeBuilder<TEST>& type);

    void wake() override;

    // Requests the story scene; the time scale is left alone.
    void story();
};

}  // namespace wr
