// High contrast and the player's keys among the player's settings: saved once they change, as
// 0/1 and as a line one can read, read back at the next start; a line edited into something
// the game cannot use gives the defaults back with one message and does not stop the start.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/runtime/program.hpp"
#include "engine/save/player_settings.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

class KeysMemorySlot : public SaveSlot {
public:
    LoadResult load(Store& store, std::ostream&) override {
        store.replaceAll(saved.values());
        return saved.values().empty() ? LoadResult::Missing : LoadResult::Loaded;
    }
    bool save(const Store& store, std::ostream&) override {
        saved.replaceAll(store.values());
        ++saves;
        return true;
    }
    Store saved;
    int saves = 0;
};

class KeysSettingsTest : public ProgramFixture {};

TEST_F(KeysSettingsTest, HighContrastAndKeysAreSavedWhenChangedAndReadBack) {
    startScene(R"({"scene": 0, "objects": []})");
    std::ostringstream err;
    KeysMemorySlot slot;
    {
        SettingsKeeper keeper(slot);
        keeper.load(*program, err);
        EXPECT_FALSE(program->highContrast);
        EXPECT_TRUE(program->keyBindings.isDefault());
        EXPECT_EQ(slot.saves, 1) << "a first start writes every setting";
        EXPECT_EQ(slot.saved.getString("keys", ""), "jump=Space slide=Down skill=X pause=Escape");
        EXPECT_FALSE(keeper.update(*program, err));
        EXPECT_EQ(slot.saves, 1) << "nothing changed, nothing written";

        program->highContrast = true;
        EXPECT_TRUE(keeper.update(*program, err));
        EXPECT_EQ(slot.saved.getInt("highContrast", -1), 1);
        ASSERT_EQ(program->keyBindings.bind(KeyAction::Slide, Key::K).outcome, KeyBindings::Outcome::Bound);
        EXPECT_TRUE(keeper.update(*program, err));
        EXPECT_EQ(slot.saved.getString("keys", ""), "jump=Space slide=K skill=X pause=Escape");
        EXPECT_EQ(slot.saves, 3);
        program->keyBindings.listen(true);  // waiting for a key is no setting
        EXPECT_FALSE(keeper.update(*program, err));
        EXPECT_EQ(slot.saves, 3);
    }
    program->highContrast = false;
    program->keyBindings.restoreDefaults();
    SettingsKeeper nextStart(slot);
    nextStart.load(*program, err);
    EXPECT_TRUE(program->highContrast);
    EXPECT_EQ(program->keyBindings.key(KeyAction::Slide), Key::K);
    EXPECT_EQ(err.str(), "");

    slot.saved.setString("keys", "jump=Enter slide=K");  // edited by hand
    SettingsKeeper edited(slot);
    edited.load(*program, err);
    EXPECT_EQ(program->keyBindings.text(), "jump=Space slide=K skill=X pause=Escape");
    EXPECT_EQ(err.str(), "settings: keys: jump cannot have Enter, it keeps Space\n");
}

}  // namespace
}  // namespace wr::testing
