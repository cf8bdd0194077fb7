// A recording made by the real window: the game runs a scripted stretch of play (the menus,
// into a run, jumps, a slide, a pause and a skill) with --record, then prints the state it
// ended in; the headless driver plays the recording, twice and in other processes, with no
// window, and must end in that very state, bit for bit, without touching the save folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/test_paths.hpp"

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readBytes(e.path());
    }
    return files;
}

class WindowRecording : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wr-record-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with `args`; its exit status, and what it printed in `out` and `err`.
    int game(const std::string& args, std::string& out, std::string& err) {
        const fs::path o = dir / "stdout.txt";
        const fs::path e = dir / "stderr.txt";
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                    std::string(wr::testing::kGameBinary) + " " + args + " >" + o.string() + " 2>" +
                                    e.string();
        const int status = std::system(command.c_str());
        out = readBytes(o);
        err = readBytes(e);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_F(WindowRecording, ReplaysHeadlessToTheStateTheWindowEndedIn) {
    const fs::path save = dir / "save";
    const fs::path setup = dir / "setup.txt";
    std::ofstream(setup) << "store gas string bukandorun\nstore nyawakucing int 5\nstore nonaktiftutorial int 1\n"
                            "store storytombolmenuawal int 1\nstore HighScore float 9\n";
    std::string out;
    std::string err;
    ASSERT_EQ(game("--headless " + setup.string() + " --save-dir " + save.string(), out, err), 0) << err;

    const fs::path play = dir / "play.txt";
    std::ofstream(play) << "wait 0.5\nclick @PlayButton\nwait 0.5\nclick @Card1Run\nwait 3.75\n"
                           "key Space press\nframes 1\nkey Space release\nwait 2.6\n"
                           "key Down press\nwait 0.5\nkey Down release\nwait 1\n"
                           "click @PauseButton\nwait 2\nkey Escape press\nframes 1\nkey Escape release\nwait 1\n"
                           "key X press\nframes 1\nkey X release\nkey Up press\nframes 1\nkey Up release\nwait 1.75\n";
    const fs::path recording = dir / "session.replay";
    // No --seed: the window takes one from the clock, and the recording must keep it.
    std::string recorded;
    ASSERT_EQ(game("--windowed --screenshot " + (dir / "shot.png").string() + " --frames 30 --save-dir " +
                       save.string() + " --record " + recording.string() + " --script " + play.string(),
                   recorded, err),
              0)
        << err;
    EXPECT_EQ(err, "");
    // It played what the script says: into the run, a score, the cat still standing.
    EXPECT_NE(recorded.find("scene 1\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("frame 850\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("score 0\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("hearts 0\n"), std::string::npos) << recorded;
    const std::string text = readBytes(recording);
    EXPECT_NE(text.find("click \"Card1Run\" 0"), std::string::npos) << text;
    EXPECT_NE(text.find("\nend 850\n"), std::string::npos) << text;
    // The recording keeps the data it was made on and where it ended, which the replays
    // below are checked against (they would say so, with status 1).
    EXPECT_NE(text.find("\ndata "), std::string::npos) << text;
    EXPECT_NE(text.find("\nstate frame 850\n"), std::string::npos) << text;

    const auto saved = snapshot(save);
    for (int i = 0; i < 2; ++i) {
        std::string replayed;
        ASSERT_EQ(
            game("--headless --replay " + recording.string() + " --data " + wr::testing::kSourceDataDir, replayed, err),
            0)
            << err;
        EXPECT_EQ(err, "");
        EXPECT_EQ(replayed, recorded) << "replay " << i + 1;
    }
    EXPECT_EQ(snapshot(save), saved) << "a replay touched the save folder";
}

TEST_F(WindowRecording, ThePlayedLoopRecordsUntilTheWindowCloses) {
    // The window's own loop, paced by the clock, closed as a player would (SDL turns SIGTERM
    // into a quit event): the recording ends there with its state.
    const fs::path recording = dir / "live.replay";
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(wr::testing::kGameBinary) + " --save-dir " +
        (dir / "save").string() + " --record " + recording.string() + " >" + (dir / "live.txt").string() +
        " 2>&1 & pid=$!; "
        // Once the recording has begun the window is up: let it play a moment.
        "for i in $(seq 400); do grep -q '^frames$' " +
        recording.string() + " 2>/dev/null && break; sleep 0.05; done; sleep 0.5; kill -TERM $pid; wait $pid";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readBytes(dir / "live.txt");
    const std::string recorded = readBytes(dir / "live.txt");
    EXPECT_NE(recorded.find("scene 7\n"), std::string::npos) << recorded;  // a fresh store: the first-run scene
    std::string replayed;
    std::string err;
    ASSERT_EQ(
        game("--headless --replay " + recording.string() + " --data " + wr::testing::kSourceDataDir, replayed, err), 0)
        << err;
    EXPECT_EQ(replayed, recorded);
}

TEST_F(WindowRecording, RefusesAScriptThatActsOutsideTheInput) {
    const fs::path play = dir / "play.txt";
    std::ofstream(play) << "wait 0.5\nstore nyawakucing int 5\n";
    std::string out;
    std::string err;
    EXPECT_EQ(game("--screenshot " + (dir / "shot.png").string() + " --save-dir " + (dir / "save").string() +
                       " --record " + (dir / "r.replay").string() + " --script " + play.string(),
                   out, err),
              2);
    EXPECT_EQ(
        err,
        play.string() +
            ": line 2: store acts on the game outside its input, which --record cannot keep (frames, wait, key, click, "
            "print and expect can go in a recorded script)\n");
}

}  // namespace
