// The save at exit is the last chance for progress whose saves have been failing: it is tried
// even while the once-a-minute rule holds the same values back, and says so when it fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/registry.hpp"
#include "engine/save/save_file.hpp"
#include "engine/session/startup.hpp"
#include "game/game_definition.hpp"
#include "game/register_components.hpp"
#include "save_file_fixture.hpp"
#include "support/test_paths.hpp"

namespace fs = std::filesystem;

namespace {

using namespace wr::testing::savefiles;

// Taking the temporary file's name with a folder makes every save of this process fail, as
// a read-only or full folder does (permission bits do not stop root).
struct Blocker {
    explicit Blocker(const fs::path& dir) : path(dir / ("save.json.tmp-" + std::to_string(::getpid()))) {}
    void block() const { fs::create_directories(path / "x"); }
    void unblock() const { fs::remove_all(path); }
    fs::path path;
};

float scoreOnDisk(const fs::path& dir) {
    wr::Store onDisk;
    std::ostringstream err;
    EXPECT_EQ(wr::SaveFile(dir).load(onDisk, err), wr::LoadResult::Loaded) << err.str();
    return onDisk.getFloat("HighScore", -1.0f);
}

TEST_F(SaveFileTest, TheSaveAtExitIsTriedWhateverTheMinuteRuleSaysAndSaysWhenItFails) {
    struct Case {
        const char* name;
        bool freedBeforeExit;  // the folder takes writes again before the exit
        bool saved;
        const char* said;  // what the exit's one line says, or "" for silence
    };
    const std::vector<Case> cases = {
        {"folder freed while the game runs", true, true, ""},
        {"folder still refusing writes", false, false, "Could not save progress at exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        writeBytes(dir / "save.json", validSave(R"("HighScore": {"float": 58})"));
        auto now = fixedTime();
        wr::SaveFile file(dir, [&now] { return now; });
        wr::Store store;
        std::ostringstream loadErr;
        ASSERT_EQ(file.load(store, loadErr), wr::LoadResult::Loaded);

        const Blocker blocker(dir);
        blocker.block();
        store.setFloat("HighScore", 70.0f);
        std::ostringstream err;
        EXPECT_FALSE(file.save(store, err));
        expectOneLine(err.str());

        // Ten seconds on: the same values are held back, the failure is not told again.
        now += std::chrono::seconds(10);
        if (c.freedBeforeExit) blocker.unblock();
        std::ostringstream heldErr;
        EXPECT_FALSE(file.save(store, heldErr));
        EXPECT_EQ(heldErr.str(), "");

        std::ostringstream exitErr;
        EXPECT_EQ(file.saveAtExit(store, exitErr), c.saved);
        if (*c.said == '\0') {
            EXPECT_EQ(exitErr.str(), "");
        } else {
            expectOneLine(exitErr.str());
            EXPECT_NE(exitErr.str().find(c.said), std::string::npos) << exitErr.str();
            EXPECT_NE(exitErr.str().find(blocker.path.string()), std::string::npos) << "says what failed";
        }
        blocker.unblock();
        EXPECT_EQ(scoreOnDisk(dir), c.saved ? 70.0f : 58.0f);
        const std::vector<std::string> left = c.saved ? std::vector<std::string>{"save.json", "save.json.bak"}
                                                      : std::vector<std::string>{"save.json"};
        EXPECT_EQ(namesIn(dir), left) << "no temporary file is left";
    }
}

// The same through the game's own exit: a failed save during play, then the program closes.
TEST_F(SaveFileTest, TheGamesExitSavesWhatAFailedSaveLeftInMemory) {
    wr::ComponentRegistry registry;
    wr::registerGameComponents(registry);
    const wr::GameDefinition game = wr::gameDefinition(registry);
    for (const bool freed : {true, false}) {
        SCOPED_TRACE(freed ? "freed before exit" : "still refusing at exit");
        const fs::path dir = root_ / (freed ? "freed" : "refusing");
        writeBytes(dir / "save.json", validSave(R"("HighScore": {"float": 58})"));
        wr::StartOptions options;
        options.dataDir = wr::testing::kSourceDataDir;
        options.saveDir = dir;
        std::ostringstream err;
        const auto session = wr::Session::start(game, options, err);
        ASSERT_NE(session, nullptr) << err.str();
        wr::Program& program = session->program();
        program.frame({});
        ASSERT_EQ(err.str(), "");

        const Blocker blocker(dir);
        blocker.block();
        program.store().setFloat("HighScore", 70.0f);
        program.frame({});
        expectOneLine(err.str());
        for (int i = 0; i < 10; ++i) program.frame({});  // offered every frame, held back
        expectOneLine(err.str());

        if (freed) blocker.unblock();
        err.str("");
        program.close();
        if (freed) {
            EXPECT_EQ(err.str(), "");
        } else {
            expectOneLine(err.str());
            EXPECT_NE(err.str().find("at exit"), std::string::npos) << err.str();
        }
        blocker.unblock();
        EXPECT_EQ(scoreOnDisk(dir), freed ? 70.0f : 58.0f);
    }
}

}  // namespace
