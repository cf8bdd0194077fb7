// The desktop window kept beside the player's settings: one store, so saving either keeps the
// other; a window kept again unchanged writes nothing; a window with a key missing is none.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/save/player_settings.hpp"
#include "engine/runtime/program.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

// A slot in memory that counts its saves.
class MemorySlot : public SaveSlot {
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

class WindowSettingsTest : public ProgramFixture {};

TEST_F(WindowSettingsTest, KeptBesideThePlayersSettingsAndSavedOnlyWhenItChanged) {
    startScene(R"({"scene": 0, "objects": []})");
    std::ostringstream err;
    MemorySlot slot;
    {
        SettingsKeeper keeper(slot);
        keeper.load(*program, err);
        EXPECT_FALSE(keeper.window().has_value()) << "nothing kept yet";
        const WindowGeometry left{-1200, 300, 800, 500, true};
        keeper.keepWindow(left, err);
        EXPECT_EQ(slot.saves, 1);
        keeper.keepWindow(left, err);
        EXPECT_EQ(slot.saves, 1) << "the same window again writes nothing";
        program->muted = true;
        EXPECT_TRUE(keeper.update(*program, err));
    }
    SettingsKeeper nextStart(slot);
    program->muted = false;
    nextStart.load(*program, err);
    EXPECT_TRUE(program->muted);
    ASSERT_TRUE(nextStart.window().has_value());
    EXPECT_EQ(*nextStart.window(), (WindowGeometry{-1200, 300, 800, 500, true}));

    slot.saved.erase("windowHeight");  // a file edited by hand
    SettingsKeeper edited(slot);
    edited.load(*program, err);
    EXPECT_FALSE(edited.window().has_value());
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace wr::testing
