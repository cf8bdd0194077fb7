#pragma once
// The first-run scene: gives a fresh installation its two heart slots, asks for the tutorial
// at the next run start, hides the story's menu button, and 7 s of game time later moves on
// to the story at time scale 1. Every visit repeats these writes; leaving the scene before
// the 7 s end the wait unfinished, and a time scale of 0 holds it.

#include <cstdint>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class scenebuathati2awal : public Component {
public:
    static constexpr std::string_view typeName = "scenebuathati2awal";
    static void describe(TypeBuilder<scenebuathati2awal>& type);

    void start() override;

private:
    void keStory();  // the delayed task: the story, time scale 1

    // Private copies of what was saved; nothing reads them.
    std::int32_t darah = 0;            // saved as "nonaktiftutorial"
    std::int32_t storytombolmenu = 0;  // saved as "storytombolmenuawal"
};

}  // namespace wr
