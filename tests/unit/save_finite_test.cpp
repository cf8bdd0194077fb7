// The store holds finite floats only: a save holding a NaN or an infinity is set aside like
// any damaged save, and code that stores one stops at once, naming the key.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/save/save_file.hpp"
#include "engine/save/save_text.hpp"
#include "engine/save/store.hpp"
#include "save_file_fixture.hpp"

namespace fs = std::filesystem;

namespace {

using namespace wr::testing::savefiles;

// Negating kInf gives the other infinity, so these two constants cover every non-finite kind
// tested here.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(SaveFileTest, ASaveHoldingANonFiniteFloatIsSetAsideAndTheBackupRead) {
    struct Case {
        const char* name;
        const char* value;  // the JSON of the float
        const char* said;
    };
    // The first three are JSON strings in place of a number. The last two are well-formed numbers
    // that fail at different limits: 1e39 fits a double but exceeds the largest float, about
    // 3.4e38, while -1e999 is beyond even a double.
    const std::vector<Case> cases = {
        {"nan as older versions wrote it", "\"nan\"", "no NaN or infinity"},
        {"inf", "\"inf\"", "no NaN or infinity"},
        {"-inf", "\"-inf\"", "no NaN or infinity"},
        {"a number beyond the float range", "1e39", "float range"},
        {"a number beyond the double range", "-1e999", "overflow"},
    };
    const std::string older = validSave(R"("HighScore": {"float": 40})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root_ / c.name;
        const std::string bad = validSave(std::string(R"("HighScore": {"float": )") + c.value + "}");
        writeBytes(dir / "save.json", bad);
        writeBytes(dir / "save.json.bak", older);

        wr::SaveFile file = saveFileIn(dir);
        wr::Store store;
        std::ostringstream err;
        // The rest of the file is well formed, yet one bad value rejects all of it and the backup
        // is read instead.
        ASSERT_EQ(file.load(store, err), wr::LoadResult::Recovered) << err.str();
        expectOneLine(err.str());
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
        EXPECT_EQ(store.getFloat("HighScore", 0.0f), 40.0f);
        EXPECT_EQ(readBytes(dir / (std::string("save.json.corrupt-") + kStamp)), bad) << "kept aside, not lost";
    }
}

TEST(StoreFloats, StoringANonFiniteFloatIsAFaultNamingTheKey) {
    // EXPECT_DEATH runs the statement in a child process and matches the pattern against its
    // stderr, so this test goes on after each fault.
    EXPECT_DEATH(wr::Store().setFloat("HighScore", kNaN), "finite numbers.*\"HighScore\" is NaN");
    EXPECT_DEATH(wr::Store().setFloat("speed", -kInf), "finite numbers.*\"speed\" is infinite");
    EXPECT_DEATH(wr::Store().set(wr::SaveKey<float>{"best"}, kInf), "\"best\" is infinite");
    // One bad entry among good ones is enough, so replacing the whole map is no way around the
    // check.
    EXPECT_DEATH(wr::Store().replaceAll({{"ok", 1.0f}, {"loaded", kNaN}}), "\"loaded\" is NaN");

    wr::Store store;
    // The largest float and the smallest denormal are still finite and must be accepted.
    store.setFloat("max", std::numeric_limits<float>::max());
    store.setFloat("denormal", std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("max", 0.0f), std::numeric_limits<float>::max());
}

TEST(SaveText, ANonFiniteFloatIsNeverWritten) {
    for (const float value : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(value);
        // A plain map never passes through the store's own check, so the writer has to refuse the
        // value itself.
        const wr::Store::Map values{{"a", 1}, {"odd", value}};
        std::string text;
        std::string problem;
        EXPECT_FALSE(wr::writeSaveText(values, text, problem));
        EXPECT_NE(problem.find("\"odd\" is not a finite number"), std::string::npos) << problem;
    }
}

}  // namespace
