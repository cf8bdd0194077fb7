// Which font file the desktop draws its text with, and what a player hears about a font
// named in WHISKER_RUN_FONT that cannot be used. A font must pass the text library itself (it
// opens it and draws with it), so the stand-ins here are copies of the installed DejaVu Sans
// Bold, whole or cut short.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/sdl/text.hpp"

namespace wr::sdl {
namespace {

namespace fs = std::filesystem;

class FontLookup : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream real(kInstalledFont, std::ios::binary);
        if (!real) GTEST_SKIP() << kInstalledFont << " is not installed (scripts/install-deps.sh installs it)";
        font_.assign(std::istreambuf_iterator<char>(real), std::istreambuf_iterator<char>());
        std::string pattern = (fs::temp_directory_path() / "wr-font-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        system_ = root_ / "DejaVuSans-Bold.ttf";
        write(system_, font_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good()) << file;
    }

    static constexpr const char* kInstalledFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string font_;  // its bytes
    fs::path root_;
    fs::path system_;  // stands for the installed font
};

TEST_F(FontLookup, UnusableChosenFontIsNamedOnceAndTheSystemFontServes) {
    struct Case {
        const char* name;
        std::string file;                  // under root_
        std::optional<std::string> bytes;  // written to `file` when given
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing", "gone.ttf", std::nullopt, "no such file"},
        {"a folder", "folder.ttf", std::nullopt, "not a file"},
        {"empty", "empty.ttf", "", "too short"},
        {"not a font", "notes.ttf", "these are notes, not glyphs", "not a TrueType or OpenType font"},
        {"a font's header alone", "header.ttf", std::string("\0\1\0\0", 4) + "glyphs", "the text library cannot"},
        {"a font cut short", "cut.ttf", font_.substr(0, 2000), "the text library cannot"},
    };
    fs::create_directories(root_ / "folder.ttf");
    const std::array<fs::path, 2> fallbacks = {root_ / "not-installed.ttf", system_};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path chosen = root_ / c.file;
        if (c.bytes) write(chosen, *c.bytes);
        std::ostringstream err;
        EXPECT_EQ(findFont(chosen.c_str(), fallbacks, err), system_);
        const std::string line = err.str();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_NE(line.find("WHISKER_RUN_FONT=" + chosen.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("using " + system_.string()), std::string::npos) << line;

        std::ostringstream none;
        EXPECT_EQ(findFont(chosen.c_str(), std::span<const fs::path>{}, none), std::nullopt);
        EXPECT_NE(none.str().find("no system font"), std::string::npos) << none.str();
    }
}

TEST_F(FontLookup, UsableChosenFontWinsQuietlyAndNoChoiceIsQuiet) {
    const std::array<fs::path, 1> fallbacks = {system_};
    const fs::path chosen = root_ / "Chosen.ttf";
    write(chosen, font_);
    std::ostringstream err;
    EXPECT_EQ(findFont(chosen.c_str(), fallbacks, err), chosen);
    EXPECT_EQ(err.str(), "");
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        std::ostringstream quiet;
        EXPECT_EQ(findFont(unset, fallbacks, quiet), system_);
        EXPECT_EQ(quiet.str(), "");
    }
}

// An installed font the text library cannot use is passed over like a missing one, so the
// game never settles on a font that draws nothing.
TEST_F(FontLookup, AnInstalledFontCutShortIsPassedOver) {
    const fs::path broken = root_ / "Broken.ttf";
    write(broken, font_.substr(0, 2000));
    const std::array<fs::path, 2> fallbacks = {broken, system_};
    std::ostringstream err;
    EXPECT_EQ(findFont(nullptr, fallbacks, err), system_);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace wr::sdl
