// Bad data, seen from outside: the real binaries refuse a data folder with one bad file, say
// where and what in one line, and never touch the save.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "headless_process.hpp"
#include "support/test_paths.hpp"

namespace {

using namespace wr::testing;

// One bad file written into a copy of a good data folder.
struct BadFolder {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char* name;
    // Used for all three runs of a case, so the refusal and the writes around it come from the
    // same program.
    const char* binary;
    // Copied whole to make the bad folder, and used untouched for the set-up and closing runs, so
    // the binary must accept it as it stands.
    const char* goodData;
    // Joined to the path of the bad copy, it is also what the error line must start with, followed
    // by a colon and a blank.
    const char* file;  // relative to the data folder; replaces the good file or joins them
    std::string text;
    // Each is looked for on its own anywhere in the error text, so their order here is not
    // checked.
    std::vector<std::string> fragments;  // besides the file, which the line begins with
};

// A table of cases, one a line or two: it reads best as written.
// clang-format off
std::vector<BadFolder> badFolders() {
    return {
        {"testbed_component_field", wr::testing::kTestbedBinary, wr::testing::kTestDataDir, "scenes/2-physics.json",
         R"({"scene": 2, "objects": [
              {"name": "Floor", "colliders": [{"box": [20, 1]}]},
              {"name": "Hero", "components": [{"type": "probe"}, {"type": "pusher", "force": "strong"}]}]})",
         {"object \"Hero\"", "component \"pusher\"", "field \"force\"", "expected a number", "\"strong\""}},
        {"testbed_object_link", wr::testing::kTestbedBinary, wr::testing::kTestDataDir, "scenes/3-extra.json",
         R"({"scene": 3, "objects": [{"name": "Killer", "components": [{"type": "destroyer", "target": "Ghost"}]}]})",
         {"object \"Killer\"", "component \"destroyer\"", "field \"target\"", "no object named \"Ghost\""}},
        {"game_label_text", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "Title", "label": {"text": 5}}]})",
         {"object \"Title\"", "label text", "expected a string", "5"}},
        // Obstacles that must not be built: a spawner that would fire every frame, a random
        // spawner with nothing to pick, a mover or sign without the part it works on.
        {"game_random_spawner_with_nothing", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "S", "components": [{"type": "spawnrandom", "objects": [], "startTimeBtwSpawn": 1}]}]})",
         {"object \"S\"", "component \"spawnrandom\"", "field \"objects\""}},
        {"game_spawner_interval_zero", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "S", "components": [{"type": "spawntanahbenar", "startTimeBtwSpawn": 0}]}]})",
         {"object \"S\"", "component \"spawntanahbenar\"", "field \"startTimeBtwSpawn\""}},
        {"game_spawner_step_not_below_floor", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "S", "components": [{"type": "spawnlaba", "startTimeBtwSpawn": 2, "decreaseTime": 0.65}]}]})",
         {"object \"S\"", "component \"spawnlaba\"", "field \"decreaseTime\""}},
        {"game_paper_mover_without_body", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "P", "components": [{"type": "gerakkertas", "speed": -3}]}]})",
         {"object \"P\"", "component \"gerakkertas\"", "body"}},
        {"game_sign_without_putar", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "R", "components": [{"type": "rambuanimator"}]}]})",
         {"object \"R\"", "component \"rambuanimator\"", "\"putar\""}},
        // Files that crashed the game or stopped it without a word.
        {"game_position_nested_100000_deep", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "A", "position": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
         {"nest deeper than 100 levels"}},
        {"game_template_nested_100000_deep", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "templates/fly.json",
         R"({"objects": [{"name": "Fly", "position": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
         {"nest deeper than 100 levels"}},
        // Names that would reach outside the game's folders.
        {"game_picture_outside_art", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "P", "sprite": {"picture": "../../../etc/passwd", "size": [1, 1]}}]})",
         {"object \"P\"", "sprite picture", "is not a plain name inside the art folder"}},
        {"game_clip_absolute", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "templates/potion.json",
         R"({"objects": [{"name": "Potion", "sound": {"clip": "/usr/share/sounds/x"}}]})",
         {"object \"Potion\"", "sound clip", "is not a plain name inside the sounds folder"}},
        {"game_label_null", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "T", "label": null}]})", {"object \"T\"", "label: expected an object", "null"}},
        {"game_image_string", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "T", "image": "heart"}]})", {"object \"T\"", "image: expected an object"}},
        {"game_not_json", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         "{\"scene\": 99,\n \"objects\": [}", {"not valid JSON at line 2, column 14"}},
        {"game_negative_damping", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "B", "body": {"type": "dynamic", "linearDamping": -1}, "colliders": [{"box": [1, 1]}]}]})",
         {"object \"B\"", "body linearDamping"}},
        {"game_box_without_area", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "B", "body": {"type": "dynamic"}, "colliders": [{"box": [0.0002, 0.0005]}]}]})",
         {"object \"B\"", "collider box"}},
        {"game_offset_far_away", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "B", "body": {"type": "dynamic"}, "colliders": [{"box": [1, 1], "offset": [0, 100000000]}]}]})",
         {"object \"B\"", "collider offset"}},
        {"game_static_box_too_tall", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "B", "colliders": [{"box": [40, 1e19]}]}]})", {"object \"B\"", "collider box"}},
        {"game_cat_override", wr::testing::kGameBinary, wr::testing::kSourceDataDir, "scenes/99-broken.json",
         R"({"scene": 99, "objects": [{"name": "Cat2", "template": "cat", "skin": "cat2", "fields": {"CharacterAnimation.waktu": "x"}}]})",
         {"object \"Cat2\" (template \"cat\"): component \"CharacterAnimation\": field \"waktu\": expected a number, got \"x\""}},
    };
}
// clang-format on

const char* const kSetupScript = "store coins int 5\nstore name string kitty\n";
// Gives coins another value than the set-up script's 5 and adds a new key, so a run that carries
// it out leaves a different save.json. Scripts with equal values would let the closing check fail
// and a wrongly accepted folder go unnoticed.
const char* const kWritingScript = "store coins int 99\nstore extra float 1.5\nframes 2\n";

// GoogleTest finds this by the argument's type and prints the case's name in place of the object's
// bytes. It must stay in the namespace of BadFolder to be found.
void PrintTo(const BadFolder& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: the test body makes a temporary folder for each case, so the cases
// share no files.
class RejectedData : public testing::TestWithParam<BadFolder> {};

// Three runs share one save folder, and their order carries the test: the first makes a save, the
// second must leave it as it was, the third must change it.
TEST_P(RejectedData, ExitsWithOneLineAndLeavesTheSaveAlone) {
    const BadFolder& c = GetParam();
    TempDir tmp;
    // Stops here if there is no temporary folder, because the paths below would then be relative
    // to the working directory.
    ASSERT_FALSE(tmp.path().empty());
    const fs::path save = tmp.path() / "save";
    const fs::path bad = tmp.path() / "bad";
    const fs::path setup = tmp.path() / "setup.txt";
    const fs::path writing = tmp.path() / "writing.txt";
    writeBytes(setup, kSetupScript);
    writeBytes(writing, kWritingScript);
    fs::create_directories(save);
    // The copy creates the bad folder, and the bad file is written after it; the other way round,
    // a good file of the same name would land on top of the bad one.
    fs::copy(c.goodData, bad, fs::copy_options::recursive);
    writeBytes(bad / c.file, c.text);

    const Outcome made = runHeadless(c.binary, setup, c.goodData, save, tmp.path());
    // Fatal, as is the next check: without a save from this run there would be nothing for the
    // refused run to spoil, and the comparisons below would mean nothing.
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_TRUE(fs::exists(save / "save.json"));
    // Taken after the set-up run and before the refused one. It covers the whole folder, so a
    // stray extra file counts as a change as well as an edited save.json.
    const auto before = snapshot(save);

    // Nothing but the script and the data folder differ from the set-up run, and the closing run
    // uses this same script, which leaves the data as the one cause of the refusal.
    const Outcome refused = runHeadless(c.binary, writing, bad, save, tmp.path());
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_EQ(refused.out, "");
    // One newline in all means one line of message: a second complaint, or a message without its
    // line end, fails here.
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix: 0 if the line begins with the path, npos otherwise.
    EXPECT_EQ(refused.err.rfind((bad / c.file).string() + ": ", 0), 0u) << refused.err;
    for (const auto& fragment : c.fragments) {
        EXPECT_NE(refused.err.find(fragment), std::string::npos)
            << "missing \"" << fragment << "\" in: " << refused.err;
    }
    EXPECT_EQ(snapshot(save), before);

    // The same script on good data does write, so the save above was kept by the refusal.
    const Outcome wrote = runHeadless(c.binary, writing, c.goodData, save, tmp.path());
    EXPECT_EQ(wrote.status, 0) << wrote.err;
    EXPECT_NE(readBytes(save / "save.json"), before.at("save.json"));
}

// Without the function at the end the cases would be numbered; with it a failing case can be
// picked by name in a test filter.
INSTANTIATE_TEST_SUITE_P(BadFolder, RejectedData, testing::ValuesIn(badFolders()),
                         [](const testing::TestParamInfo<BadFolder>& p) { return std::string(p.param.name); });

}  // namespace
