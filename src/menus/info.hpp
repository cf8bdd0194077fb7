#pragma once
// The info pages: a page about the characters' skills and two pages about the monsters, with
// page buttons between the monster pages and the way back to the main menu.
//
// The start step hides all the pictures and texts; each page action shows its own and hides
// the others'. `next` and `back` are touched only by the monster pages: the first shows
// `next` and hides `back`, the second the reverse; the skill page leaves them as they are.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class info : public Component {
public:
    Object karakterskill;      // the character skill picture
    Object tekskarakterskill;  // its text
    Object monster1;           // monster pictures
    Object monster2;
    Object teksdamage1;  // their damage texts
    Object teksdamage2;
    Object next;  // page buttons
    Object back;

    static constexpr std::string_view typeName = "info";
    static void describe(TypeBuilder<info>& type);

    void start() override;

    void skillkarakter();
    void monsterr1();
    void monsterr2();
    void gantiscene();  // the main menu, time scale 1
};

}  // namespace wr
