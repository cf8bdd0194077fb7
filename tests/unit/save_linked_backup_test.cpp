// save.json and save.json.bak are two files: saving never links them, and a load that finds
// them as one file (a hard link, as older versions left them after a kill between their two
// renames) makes them two again.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/save/save_file.hpp"
#include "save_file_fixture.hpp"

namespace fs = std::filesystem;

namespace {

using namespace wr::testing::savefiles;

// Compares the device as well as the inode, since an inode number is unique only within one file
// system. When either path cannot be read the answer is false, so a false result alone does not
// prove that two files exist; the tests pair it with a link count or a folder listing.
bool oneFile(const fs::path& a, const fs::path& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

TEST_F(SaveFileTest, SavingKeepsTheBackupAFileOfItsOwn) {
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    // The .bak holds the save before the current one, so a single save has nothing to put there.
    // Later rounds also replace a .bak that is already in place.
    for (std::int32_t n = 0; n < 4; ++n) {
        store.setInt("nyawakucing", n);
        ASSERT_TRUE(file.save(store, err)) << err.str();
    }
    EXPECT_FALSE(oneFile(root_ / "save.json", root_ / "save.json.bak"));
    // hard_link_count throws for a missing file, so these two lines also prove that both files
    // exist. A count of 1 rules out a link under some third name too.
    EXPECT_EQ(fs::hard_link_count(root_ / "save.json"), 1u);
    EXPECT_EQ(fs::hard_link_count(root_ / "save.json.bak"), 1u);
}

TEST_F(SaveFileTest, AGoodSaveLinkedAsTheBackupGetsABackupOfItsOwn) {
    const std::string good = validSave(R"("HighScore": {"float": 58})");
    writeBytes(root_ / "save.json", good);
    fs::create_hard_link(root_ / "save.json", root_ / "save.json.bak");

    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    // Loaded, not Recovered: the content is good, and the repair of the link shows only in the one
    // line of text checked below.
    ASSERT_EQ(file.load(store, err), wr::LoadResult::Loaded) << err.str();
    EXPECT_EQ(store.getFloat("HighScore", 0.0f), 58.0f);
    expectOneLine(err.str());
    EXPECT_NE(err.str().find("were one file"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("a separate copy"), std::string::npos) << err.str();
    EXPECT_FALSE(oneFile(root_ / "save.json", root_ / "save.json.bak"));
    EXPECT_EQ(readBytes(root_ / "save.json.bak"), good);
    EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"save.json", "save.json.bak"}));

    // Damage written into save.json in place no longer reaches the .bak.
    {
        // Opening with in and out keeps the old content and writes over the first seven bytes of
        // the same inode. Replacing the file by a rename would give it a new inode, and a linked
        // .bak would stay whole even without the repair.
        std::ofstream damage(root_ / "save.json", std::ios::binary | std::ios::in | std::ios::out);
        damage.seekp(0);
        damage << "garbage";
    }
    wr::Store recovered;
    std::ostringstream damagedErr;
    // A new SaveFile and an empty store are used, so the 58 can only come from the disk. The block
    // above has closed the stream, which flushes the damage first.
    ASSERT_EQ(saveFileIn(root_).load(recovered, damagedErr), wr::LoadResult::Recovered) << damagedErr.str();
    EXPECT_EQ(recovered.getFloat("HighScore", 0.0f), 58.0f);
}

TEST_F(SaveFileTest, ASessionSavingOnceAfterTheRepairLeavesNoTemporaryFile) {
    writeBytes(root_ / "save.json", validSave(R"("HighScore": {"float": 58})"));
    fs::create_hard_link(root_ / "save.json", root_ / "save.json.bak");
    wr::SaveFile file = saveFileIn(root_);
    wr::Store store;
    std::ostringstream err;
    ASSERT_EQ(file.load(store, err), wr::LoadResult::Loaded);
    // 60 differs from the 58 on disk, so the two files can be told apart by value afterwards.
    store.setFloat("HighScore", 60.0f);
    ASSERT_TRUE(file.save(store, err)) << err.str();
    EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"save.json", "save.json.bak"}));
    EXPECT_FALSE(oneFile(root_ / "save.json", root_ / "save.json.bak"));
    wr::Store older;
    std::ostringstream backupErr;
    // Alone in its own folder, the .bak is the only file a load can use. It must give 58, the
    // value before the save of 60.
    writeBytes(root_ / "only-bak" / "save.json.bak", readBytes(root_ / "save.json.bak"));
    ASSERT_EQ(saveFileIn(root_ / "only-bak").load(older, backupErr), wr::LoadResult::Recovered);
    EXPECT_EQ(older.getFloat("HighScore", 0.0f), 58.0f) << "the .bak holds the save before";
}

TEST_F(SaveFileTest, ADamagedSaveLinkedAsTheBackupIsSetAsideOnce) {
    // The text breaks off inside "values", so it is not valid JSON under either name.
    const std::string damaged = "{\"format\": \"whisker-run-save\", \"values\": {";
    writeBytes(root_ / "save.json", damaged);
    fs::create_hard_link(root_ / "save.json", root_ / "save.json.bak");

    wr::SaveFile file = saveFileIn(root_);
    wr::Store store = leftovers();
    std::ostringstream err;
    ASSERT_EQ(file.load(store, err), wr::LoadResult::Corrupt) << err.str();
    EXPECT_TRUE(store.values().empty());
    expectOneLine(err.str());
    std::size_t at = 0;
    for (const char* words : {"is damaged", "moved it to", "was the same file", "started with empty progress"}) {
        // Each search starts where the last phrase was found, so the phrases must come in this
        // order. The assertion stops the loop before npos could become a starting point.
        at = err.str().find(words, at);
        ASSERT_NE(at, std::string::npos) << "\"" << words << "\" in order in: " << err.str();
    }
    const std::string copy = std::string("save.json.corrupt-") + kStamp;
    // One name is left: both old names are gone, and the shared file was not set aside a second
    // time.
    EXPECT_EQ(namesIn(root_), std::vector<std::string>{copy});
    EXPECT_EQ(readBytes(root_ / copy), damaged);
}

}  // namespace
