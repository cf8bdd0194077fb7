// The run shows the chosen character's object (MasukGame).

#include <string>

#include "run_scene_fixture.hpp"

namespace wr::testing {
namespace {

using MenusMasukGame = RunSceneFixture;

// Checks that the start step shows one of three character objects, picked by the shared flags
// kirim and kirim2, and hides the other two. The scene text links K1 to K3 by name and gives them
// a common starting visibility, so both the showing and the hiding are put to the test.
std::string scene(bool shownAtFirst) {
    const std::string active = shownAtFirst ? "true" : "false";
    return R"({"scene": 1, "objects": [
        {"name": "Game", "components": [{"type": "MasukGame", "karakter1": "K1", "karakter2": "K2",
                                         "karakter3": "K3", "buattau": true}]},
        {"name": "K1", "active": )" +
           active + R"(}, {"name": "K2", "active": )" + active + R"(},
        {"name": "K3", "active": )" +
           active + "}]}";
}

TEST_F(MenusMasukGame, StartShowsOnlyTheChosenCharacter) {
    struct Case {
        bool kirim, kirim2;
        int shown;
    };
    // kirim2 wins whatever kirim says and gives 3; without it, kirim picks 1 when true and 2 when
    // false.
    for (const Case c : {Case{true, false, 1}, Case{false, false, 2}, Case{false, true, 3}, Case{true, true, 3}}) {
        for (const bool shownAtFirst : {true, false}) {
            SCOPED_TRACE(std::to_string(c.shown) + (shownAtFirst ? ", all shown at first" : ", all hidden at first"));
            prepare({scene(shownAtFirst)}, 1);
            fields().buatngetest.kirim = c.kirim;
            fields().buatngetest.kirim2 = c.kirim2;
            frames(1);
            EXPECT_EQ(named("K1").activeSelf(), c.shown == 1);
            EXPECT_EQ(named("K2").activeSelf(), c.shown == 2);
            EXPECT_EQ(named("K3").activeSelf(), c.shown == 3);

            // The choice is read only at the start.
            fields().buatngetest.kirim = !c.kirim;
            // With the first case, flipping kirim would now mean character 2, so K1 staying
            // visible proves the flags are not read again.
            frames(2);
            EXPECT_EQ(named("K1").activeSelf(), c.shown == 1);
        }
    }
}

}  // namespace
}  // namespace wr::testing
