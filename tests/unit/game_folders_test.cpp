// Where the game looks for its data: installed beside its executable, else the build tree's.

#include "engine/session/game_folders.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "headless_process.hpp"
#include "support/test_paths.hpp"

namespace {

namespace fs = std::filesystem;
using wr::testing::TempDir;

// No test creates these paths. They are only compared, so getting them back shows that the
// fallback was returned untouched.
const wr::GameFolders kBuildTree{"/src/data", "/build/sounds"};

struct Layout {
    const char* what;
    bool scenesFolder;  // share/whisker-run/scenes exists
    bool sharedFolder;  // share/whisker-run exists
    bool installed;     // the installed folders are expected
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layout;
// a failing case then prints its description instead of raw bytes.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.what; }

class GameFoldersLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(GameFoldersLayout, InstalledOnlyWhenTheSharedFolderHoldsScenes) {
    const Layout& l = GetParam();
    TempDir prefix;
    // Made in every layout, because the system resolves bin/../share only if bin itself exists.
    fs::create_directories(prefix.path() / "bin");
    if (l.sharedFolder) fs::create_directories(prefix.path() / "share/whisker-run");
    // This creates missing parents too, so scenesFolder without sharedFolder would still make the
    // shared folder.
    if (l.scenesFolder) fs::create_directories(prefix.path() / "share/whisker-run/scenes");

    const wr::GameFolders found = wr::locateGameFolders(prefix.path() / "bin", "../share/whisker-run", kBuildTree);
    if (l.installed) {
        // Paths compare element by element, so the result must have its ".." folded away:
        // prefix/bin/../share/whisker-run would not be equal.
        EXPECT_EQ(found.data, prefix.path() / "share/whisker-run");
        EXPECT_EQ(found.sounds, prefix.path() / "share/whisker-run/sounds");
    } else {
        EXPECT_EQ(found.data, kBuildTree.data);
        EXPECT_EQ(found.sounds, kBuildTree.sounds);
    }
}

// The last layout tells a check for scenes from a mere check that the shared folder exists.
INSTANTIATE_TEST_SUITE_P(Layouts, GameFoldersLayout,
                         ::testing::Values(Layout{"installed", true, true, true},
                                           Layout{"build tree, nothing beside it", false, false, false},
                                           Layout{"a shared folder without scenes", false, true, false}));

TEST(GameFolders, UnknownExecutableFolderMeansTheBuildTree) {
    const wr::GameFolders found = wr::locateGameFolders({}, "../share/whisker-run", kBuildTree);
    EXPECT_EQ(found.data, kBuildTree.data);
}

// The game built here, started from another folder with no --data and no data variable, plays
// a scenario on the source tree's data.
TEST(GameFolders, BuildTreeGameFindsTheSourceData) {
    TempDir dir;
    const fs::path script = fs::path(wr::testing::kTestDataDir).parent_path() / "scenarios/game/run_jump.txt";
    // The cd and the unset variables affect only the child shell. The relative names save and log
    // land in the temporary folder and go with it.
    const std::string cmd = "cd '" + dir.path().string() + "' && env -u WHISKER_RUN_DATA -u WHISKER_RUN_SOUNDS " +
                            wr::testing::kGameBinary + " --headless '" + script.string() +
                            "' --save-dir save >log 2>&1";
    // This is a wait status, not an exit code: WEXITSTATUS means something only once WIFEXITED
    // holds.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << wr::testing::readBytes(dir.path() / "log");
}

}  // namespace
