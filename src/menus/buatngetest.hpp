#pragma once
// The character choice: three actions that start the run with a character, and covers over
// the characters not bought yet, taken away once they are.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class buatngetest : public Component {
public:
    Object lanjut2;  // hidden once character 2 is bought
    Object lanjut3;  // hidden once character 3 is bought

    static constexpr std::string_view typeName = "buatngetest";
    static void describe(TypeBuilder<buatngetest>& type);

    void start() override;
    void tick() override;

    // Each requests the run first and sets the choice after: the request takes effect only
    // after this frame, so the run starts with the new choice.
    void karakter1();
    void karakter2();
    void karakter3();
};

}  // namespace wr
