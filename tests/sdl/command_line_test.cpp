// The desktop's command line as a new player tries it, through the real executable with SDL's
// dummy video driver: what cannot be honoured ends at once with one clear line and status 2,
// --mute keeps the audio device shut, and with no display the game says so instead of
// running unseen. The window, closed as a session closes it (SIGTERM, which SDL turns into a
// quit), comes back where it was left.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_paths.hpp"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("wr-cli-" + std::to_string(::getpid()) + "-" + info->name() + "-" + (info->value_param() ? "p" : ""));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game in `dir` with `env` before it and `args` after it. With `close`, it gets
    // SIGTERM once its first frame is on screen (its WHISKER_RUN_TIMING mark, which is left
    // out of `err`). Returns its exit status; out and err are kept.
    int game(const std::string& env, const std::string& args, bool close = false) {
        const std::string run = env + (close ? " WHISKER_RUN_TIMING=1 " : " ") + wr::testing::kGameBinary + " " + args +
                                " --save-dir save >out 2>err";
        const std::string command =
            "cd " + dir.string() + " && " +
            (close ? "{ " + run +
                         " & pid=$!; for i in $(seq 1200); do grep -q 'first frame presented' err && break; "
                         "sleep 0.05; done; kill -TERM $pid; wait $pid; }"
                   : run);
        const int status = std::system(command.c_str());
        out = readAll(dir / "out");
        err.clear();
        std::istringstream lines(readAll(dir / "err"));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("timing: ", 0) != 0) err += line + '\n';
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path dir;
    std::string out;
    std::string err;
};

constexpr const char* kDummy = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

struct Refusal {
    const char* args;
    const char* says;
};

TEST_F(CommandLine, RefusesWhatItCannotHonourWithOneLine) {
    const Refusal refusals[] = {
        {"--screenshot shot.png --frames 0", "--frames needs a number of frames from 1 to 1000000, got 0"},
        {"--screenshot shot.png --frames -5", "--frames needs a number of frames from 1 to 1000000, got -5"},
        {"--screenshot shot.png --frames 1000001", "--frames needs a number of frames from 1 to 1000000"},
        {"--screenshot shot.png --frames many", "--frames needs a whole number, got many"},
        {"--frames 3", "--frames only goes with --screenshot FILE"},
        {"--script play.txt", "--script only goes with --screenshot FILE"},
        {"--fullscreen --windowed", "--fullscreen and --windowed cannot go together"},
        {"--windowed --screenshot shot.png --fullscreen", "--fullscreen and --windowed cannot go together"},
        // the same rules as the scenario driver's, and no number taken for another
        {"--seed -5", "--seed needs a whole number from 0 to 18446744073709551615, got -5"},
        {"--seed 99999999999999999999", "--seed needs a whole number from 0 to 18446744073709551615, got 9999"},
        {"--scene 4294967297", "--scene: there is no scene 4294967297"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.args);
        EXPECT_EQ(game(kDummy, r.args), 2);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        EXPECT_NE(err.find(r.says), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(dir / "shot.png"));
        EXPECT_FALSE(fs::exists(dir / "save")) << "nothing started";
    }
}

TEST_F(CommandLine, AcceptsWhatGoesTogether) {
    const char* accepted[] = {"--screenshot shot.png --frames 3", "--windowed --windowed --screenshot shot.png",
                              "--fullscreen --fullscreen --screenshot shot.png"};
    for (const char* args : accepted) {
        SCOPED_TRACE(args);
        fs::remove(dir / "shot.png");
        EXPECT_EQ(game(kDummy, args), 0) << err;
        EXPECT_EQ(err, "");
        EXPECT_TRUE(fs::exists(dir / "shot.png"));
    }
}

TEST_F(CommandLine, TellsTheVersionOnlyForAGoodLine) {
    EXPECT_EQ(game(kDummy, "--version"), 0) << err;
    EXPECT_EQ(out.rfind("whisker-run ", 0), 0u) << out;
    EXPECT_EQ(err, "");
    EXPECT_EQ(game(kDummy, "--version --bogus"), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("unknown option --bogus\n", 0), 0u) << err;
    EXPECT_FALSE(fs::exists(dir / "save")) << "nothing started";
}

TEST_F(CommandLine, MuteOpensNoAudioDevice) {
    // An audio driver that is not there: opening the device would say so.
    const std::string noAudio = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver";
    EXPECT_EQ(game(noAudio, "--mute", true), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(game(noAudio, "", true), 0);
    EXPECT_NE(err.find("audio: no sound"), std::string::npos) << err;
}

TEST_F(CommandLine, WithNoDisplayItSaysSoAndEnds) {
    EXPECT_EQ(game("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", "--mute"), 1);
    EXPECT_NE(err.find("no display to open the window on"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

TEST_F(CommandLine, TheWindowComesBackWhereItWasLeft) {
    // The dummy driver's one display is 1024 x 768.
    auto keep = [&](int x, int y, int w, int h) {
        fs::create_directories(dir / "save");
        std::ofstream(dir / "save" / "settings.json")
            << "{\"format\": \"whisker-run-save\", \"version\": 1, \"values\": {\"fullscreen\": {\"int\": 0}, "
               "\"windowX\": {\"int\": "
            << x << "}, \"windowY\": {\"int\": " << y << "}, \"windowWidth\": {\"int\": " << w
            << "}, \"windowHeight\": {\"int\": " << h << "}, \"muted\": {\"int\": 1}}}\n";
    };
    auto has = [&](const char* key, int value) {
        const std::string text = readAll(dir / "save" / "settings.json");
        return text.find("\"" + std::string(key) + "\": {\"int\": " + std::to_string(value) + "}") != std::string::npos;
    };

    keep(100, 50, 800, 600);
    ASSERT_EQ(game(kDummy, "", true), 0) << err;
    EXPECT_TRUE(has("windowX", 100) && has("windowY", 50) && has("windowWidth", 800) && has("windowHeight", 600))
        << readAll(dir / "save" / "settings.json");
    EXPECT_TRUE(has("muted", 1)) << "the player's settings stay beside it";

    keep(5000, 5000, 800, 600);  // on a screen no longer there: centred
    ASSERT_EQ(game(kDummy, "", true), 0) << err;
    EXPECT_TRUE(has("windowX", 112) && has("windowY", 84) && has("windowWidth", 800) && has("windowHeight", 600))
        << readAll(dir / "save" / "settings.json");

    keep(100, 50, 800, 600);  // a screenshot neither uses nor keeps the window
    ASSERT_EQ(game(kDummy, "--screenshot shot.png"), 0) << err;
    EXPECT_TRUE(has("windowX", 100) && has("windowWidth", 800));
}

}  // namespace
