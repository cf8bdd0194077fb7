// The game killed with SIGKILL while it saves in every frame: after every kill save.json must
// read as a save holding a value at least as new as the last one seen written before the kill,
// and the next start must find nothing to complain about.
//
// Each round runs `whisker-run --headless` on a script that stores a counter and runs a frame,
// over and over; every store is saved at once. The counter of round r counts up from
// r * kRoundStride, so it only ever grows, across rounds too. The test watches save.json,
// waits a random time once the round has begun writing, reads the file (a completed write:
// save.json is only ever replaced whole), and kills the game straight after.
//
// A random kill rarely lands on the few microseconds between two steps of a save, so a second
// test stops the game at each named instant of its save (save_stop_points.hpp, in the build
// with tests) and looks at what that instant leaves.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "headless_process.hpp"
#include "engine/save/save_text.hpp"
#include "state/save_keys.hpp"
#include "support/test_paths.hpp"

namespace {

namespace fs = std::filesystem;
using wr::testing::readBytes;
using wr::testing::writeBytes;

constexpr std::int32_t kRoundStride = 100000;
// Far more writes than a round lives for (each one is flushed to disk), so the game is
// killed while it is still writing.
constexpr int kWritesPerRound = 3000;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 20;  // each start costs about half a second there
#else
constexpr int kRounds = 60;
#endif
constexpr const char* kKey = "KillCounter";

// The counter a save file holds, or nothing when the text is not a save or lacks it.
std::optional<std::int32_t> counterIn(const std::string& text, std::string& problem) {
    wr::Store::Map values;
    if (!wr::readSaveText(text, wr::keys::all, values, problem)) return std::nullopt;
    const auto it = values.find(kKey);
    if (it == values.end() || !std::holds_alternative<std::int32_t>(it->second)) {
        problem = "no int " + std::string(kKey);
        return std::nullopt;
    }
    return std::get<std::int32_t>(it->second);
}

// The counter as the file shows it, found by its text: cheap enough to ask every 0.2 ms.
std::int32_t counterShownIn(const fs::path& path) {
    const std::string text = readBytes(path);
    const std::string label = "\"" + std::string(kKey) + "\": {\"int\": ";
    const auto at = text.find(label);
    if (at == std::string::npos) return 0;
    std::int32_t value = 0;
    std::from_chars(text.data() + at + label.size(), text.data() + text.size(), value);
    return value;
}

// Both names lead to one file (a hard link): the .bak would hold no older save.
bool oneFile(const fs::path& a, const fs::path& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// With `stopAt`, the game stops itself dead at that named instant of its first save.
pid_t startGame(const fs::path& script, const fs::path& saveDir, const fs::path& errFile,
                const std::string& stopAt = "") {
    if (!stopAt.empty()) ::setenv("WR_SAVE_STOP_AT", stopAt.c_str(), 1);
    const pid_t child = ::fork();
    if (child != 0) {
        if (!stopAt.empty()) ::unsetenv("WR_SAVE_STOP_AT");
        return child;
    }
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execl(wr::testing::kGameBinary, "whisker-run", "--headless", script.c_str(), "--data",
            wr::testing::kSourceDataDir, "--save-dir", saveDir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

TEST(SaveKill, SaveJsonSurvivesSigkillAtRandomMomentsOfSavingEveryFrame) {
    const wr::testing::TempDir work;
    ASSERT_FALSE(work.path().empty());
    const fs::path saveDir = work.path() / "save";
    const fs::path script = work.path() / "counter.txt";
    const fs::path errFile = work.path() / "stderr.txt";

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 25000);
    SCOPED_TRACE("random seed " + std::to_string(seed));

    std::int32_t newest = 0;  // the newest counter seen in save.json so far
    int killedWhileRunning = 0;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::int32_t first = round * kRoundStride + 1;
        const std::int32_t last = round * kRoundStride + kWritesPerRound;
        std::string text;
        text.reserve(static_cast<std::size_t>(kWritesPerRound) * 40);
        for (std::int32_t v = first; v <= last; ++v) {
            text.append("store ").append(kKey).append(" int ").append(std::to_string(v)).append("\nframes 1\n");
        }
        writeBytes(script, text);

        const pid_t child = startGame(script, saveDir, errFile);
        ASSERT_GT(child, 0);

        // Wait until this round has written, then a random moment more.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        bool exited = false;
        while (counterShownIn(saveDir / "save.json") < first) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                exited = true;
                break;
            }
            if (std::chrono::steady_clock::now() > giveUp) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_FALSE(exited) << "the game ended before it saved: " << readBytes(errFile);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));

        // What is there now was written completely; the kill may not take the file back.
        const std::string before = readBytes(saveDir / "save.json");
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killedWhileRunning;

        std::string problem;
        const std::optional<std::int32_t> seen = counterIn(before, problem);
        ASSERT_TRUE(seen.has_value()) << "save.json read while the game ran: " << problem << "\n" << before;
        ASSERT_TRUE(fs::exists(saveDir / "save.json"));
        const std::string after = readBytes(saveDir / "save.json");
        const std::optional<std::int32_t> kept = counterIn(after, problem);
        ASSERT_TRUE(kept.has_value()) << "save.json after the kill: " << problem << "\n" << after;
        EXPECT_GE(*seen, newest);
        EXPECT_GE(*kept, *seen) << "the kill took save.json back to an older write";
        EXPECT_LE(*kept, last);
        newest = *kept;

        // The previous save is a save too, one write older (or the same, when the kill came
        // between making the .bak and replacing save.json).
        if (fs::exists(saveDir / "save.json.bak")) {
            const std::string backup = readBytes(saveDir / "save.json.bak");
            const std::optional<std::int32_t> older = counterIn(backup, problem);
            if (*kept > first) {
                ASSERT_TRUE(older.has_value()) << "save.json.bak: " << problem << "\n" << backup;
                EXPECT_GE(*older, *kept - 1);
                EXPECT_LE(*older, *kept);
            }
        }
        EXPECT_FALSE(oneFile(saveDir / "save.json", saveDir / "save.json.bak"))
            << "the kill left save.json and its .bak as one file";
        EXPECT_EQ(readBytes(errFile), "") << "the game found something wrong when it started";
    }
    // Most rounds must have been cut off mid-run, or the test proves little.
    EXPECT_GE(killedWhileRunning, kRounds * 9 / 10);

    // A normal start reads the last save without a word and clears what the kills left.
    writeBytes(script, "expect saved " + std::string(kKey) + " " + std::to_string(newest) + "\n");
    const wr::testing::Outcome r =
        wr::testing::runHeadless(wr::testing::kGameBinary, script, wr::testing::kSourceDataDir, saveDir, work.path());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(saveDir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.json", "save.json.bak"}));
}

TEST(SaveKill, AKillAtEachNamedInstantOfASaveKeepsTheOldOrTheNewProgress) {
    const wr::testing::TempDir work;
    ASSERT_FALSE(work.path().empty());
    const fs::path saveDir = work.path() / "save";
    const fs::path script = work.path() / "script.txt";
    const fs::path errFile = work.path() / "stderr.txt";
    const auto runNormally = [&](const std::string& text) {
        writeBytes(script, text);
        const wr::testing::Outcome r = wr::testing::runHeadless(wr::testing::kGameBinary, script,
                                                                wr::testing::kSourceDataDir, saveDir, work.path());
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "") << "a normal start after the kill found something wrong";
    };
    const auto counterOf = [](const fs::path& file) {
        std::string problem;
        const std::optional<std::int32_t> counter = counterIn(readBytes(file), problem);
        EXPECT_TRUE(counter.has_value()) << file << ": " << problem;
        return counter.value_or(-1);
    };
    const auto storeCounter = [](std::int32_t value) {
        return "store " + std::string(kKey) + " int " + std::to_string(value) + "\nframes 1\n";
    };

    // A save and an older .bak to start from.
    std::int32_t current = 2;
    runNormally(storeCounter(1) + storeCounter(current));

    struct Instant {
        const char* point;
        bool saveIsNew;                        // save.json holds the new progress
        bool backupMoved;                      // the .bak holds what save.json held before the save
        std::vector<const char*> temporaries;  // what the killed save leaves behind
    };
    const std::vector<Instant> instants = {
        {"save-temp-written", false, false, {"save.json.tmp-"}},
        {"backup-temp-written", false, false, {"save.json.bak.tmp-", "save.json.tmp-"}},
        {"backup-renamed", false, true, {"save.json.tmp-"}},
        {"save-renamed", true, true, {}},
    };
    for (const Instant& at : instants) {
        SCOPED_TRACE(at.point);
        const std::int32_t next = current + 1;
        const std::string saveBefore = readBytes(saveDir / "save.json");
        const std::string backupBefore = readBytes(saveDir / "save.json.bak");
        ASSERT_NE(saveBefore, backupBefore);
        writeBytes(script, storeCounter(next));
        const pid_t child = startGame(script, saveDir, errFile, at.point);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game was not stopped at " << at.point << " (status " << status << "): " << readBytes(errFile);
        EXPECT_EQ(readBytes(errFile), "");

        // The kill landed where it was asked to: the files of that instant are there.
        std::vector<std::string> expectedNames = {"save.json", "save.json.bak"};
        for (const char* temporary : at.temporaries) expectedNames.push_back(temporary + std::to_string(child));
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(namesIn(saveDir), expectedNames);

        // Old or new progress, never defaults; the .bak is a file of its own with an older save.
        const std::int32_t kept = counterOf(saveDir / "save.json");
        EXPECT_EQ(kept, at.saveIsNew ? next : current);
        if (!at.saveIsNew) {
            EXPECT_EQ(readBytes(saveDir / "save.json"), saveBefore);
        }
        EXPECT_FALSE(oneFile(saveDir / "save.json", saveDir / "save.json.bak"));
        EXPECT_EQ(readBytes(saveDir / "save.json.bak"), at.backupMoved ? saveBefore : backupBefore);

        // The next session reads that progress without a word, saves once and leaves no
        // temporary file after it ends.
        runNormally("expect saved " + std::string(kKey) + " " + std::to_string(kept) + "\n" + storeCounter(next + 1));
        EXPECT_EQ(namesIn(saveDir), (std::vector<std::string>{"save.json", "save.json.bak"}));
        EXPECT_FALSE(oneFile(saveDir / "save.json", saveDir / "save.json.bak"));
        current = next + 1;
        EXPECT_EQ(counterOf(saveDir / "save.json"), current);
        const std::int32_t older = counterOf(saveDir / "save.json.bak");
        EXPECT_GE(older, kept);
        EXPECT_LE(older, current);
    }
}

}  // namespace
