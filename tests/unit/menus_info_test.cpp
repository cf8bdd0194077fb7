// The info pages: which pictures, texts and page buttons each page shows and hides.

#include <string>
#include <vector>

#include "run_scene_fixture.hpp"

namespace wr::testing {
namespace {

using MenusInfo = RunSceneFixture;

const std::vector<std::string> kParts = {"karakterskill", "tekskarakterskill", "monster1", "monster2",
                                         "teksdamage1",   "teksdamage2",       "next",     "back"};

// Every linked object carries the name of its field.
std::string infoScene(bool shownAtFirst) {
    std::string links, objects;
    for (const std::string& p : kParts) {
        links += R"(, ")" + p + R"(": ")" + p + R"(")";
        objects += R"(, {"name": ")" + p + R"(", "active": )" + (shownAtFirst ? "true" : "false") + "}";
    }
    return R"({"scene": 8, "objects": [{"name": "Info", "components": [{"type": "info")" + links + "}]}" + objects +
           "]}";
}

// One letter per linked object, in the order of kParts: '1' shown, '0' hidden, '-' as before.
struct Row {
    const char* step;
    const char* effect;
};
const std::vector<Row> kRows = {
    {"start", "000000--"},
    {"skillkarakter", "110000--"},
    {"monsterr1", "00101010"},
    {"monsterr2", "00010101"},
};

TEST_F(MenusInfo, EachPageShowsItsOwnPartsAndLeavesTheRestAsTheyWere) {
    for (const Row& row : kRows) {
        for (const bool before : {true, false}) {
            SCOPED_TRACE(std::string(row.step) + (before ? ", all shown before" : ", all hidden before"));
            const bool isStart = std::string(row.step) == "start";
            prepare({infoScene(isStart ? before : !before)}, 8);
            frames(1);
            if (!isStart) {
                for (const std::string& p : kParts) named(p).setActive(before);
                call("Info", "info", row.step);
                frames(1);
            }
            for (std::size_t i = 0; i < kParts.size(); ++i) {
                const char e = row.effect[i];
                const bool expected = e == '-' ? before : e == '1';
                EXPECT_EQ(named(kParts[i]).activeSelf(), expected) << kParts[i];
            }
        }
    }
}

}  // namespace
}  // namespace wr::testing
