/*
 * Reads a file of awkward bytes back whole, then checks the reason given for a missing path and
 * for a folder.
 */
#include "engine/base/text_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace wr {
namespace {

namespace fs = std::filesystem;

TEST(ReadTextFile, ReadsEveryByteOrSaysWhyNot) {
    std::string pattern = (fs::temp_directory_path() / "wr-text-file-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the path is taken from it afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "folder");
    // The length 8 keeps the zero byte and the one after it.
    const std::string bytes = std::string("line\r\n\0\xff", 8) + std::string(40000, 'x');  // longer than one read
    std::ofstream(dir / "file", std::ios::binary) << bytes;

    // Old content must be replaced, not added to.
    std::string out = "left over";
    std::string problem;
    ASSERT_TRUE(readTextFile(dir / "file", out, problem)) << problem;
    EXPECT_EQ(out, bytes);

    const struct {
        const char* name;
        const char* problem;
    } failures[] = {
        {"missing", "No such file or directory"},
        {"folder", "Is a directory"},
    };
    for (const auto& f : failures) {
        problem.clear();
        EXPECT_FALSE(readTextFile(dir / f.name, out, problem)) << f.name;
        EXPECT_EQ(problem, f.problem);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wr
