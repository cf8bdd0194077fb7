#pragma once
// What the save file's tests share: a fixed clock, looks at a folder, saves made to order and
// the fixture that gives each test a folder of its own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/save_file.hpp"
#include "engine/save/store.hpp"
#include "headless_process.hpp"
#include "state/save_keys.hpp"

namespace wr::testing::savefiles {

namespace fs = std::filesystem;

// 2026-12-23 05:12:33 UTC, the time every corrupt copy in these tests is stamped with.
inline constexpr const char* kStamp = "20261223T051233Z";
inline std::chrono::system_clock::time_point fixedTime() {
    using namespace std::chrono;
    return sys_days{year{2026} / December / 23} + hours{5} + minutes{12} + seconds{33};
}

using wr::testing::readBytes;
using wr::testing::writeBytes;

inline std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Everything below `root`: relative path -> file bytes, or "<dir>" for a folder.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(entry.path(), root).string();
        tree[rel] = entry.is_directory() ? "<dir>" : readBytes(entry.path());
    }
    return tree;
}

// The error output must be exactly one non-empty line.
inline void expectOneLine(const std::string& err) {
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n') << err;
    EXPECT_GT(err.size(), 1u) << err;
}

inline bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

inline void expectSameValues(const wr::Store::Map& expected, const wr::Store::Map& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE("key \"" + key + "\"");
        const auto it = actual.find(key);
        ASSERT_NE(it, actual.end());
        ASSERT_EQ(value.index(), it->second.index()) << "type changed";
        if (const auto* f = std::get_if<float>(&value)) {
            const float got = std::get<float>(it->second);
            EXPECT_TRUE(sameFloat(*f, got))
                << std::bit_cast<std::uint32_t>(*f) << " became " << std::bit_cast<std::uint32_t>(got);
        } else {
            EXPECT_EQ(value, it->second);
        }
    }
}

inline std::string validSave(const std::string& valuesBody) {
    return "{\"format\": \"whisker-run-save\", \"version\": 1, \"values\": {" + valuesBody + "}}";
}

inline std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A float value `depth` arrays deep, as a player's broken editor or a hostile file makes it.
inline std::string deepSave(std::size_t depth) {
    return R"({"format":"whisker-run-save","version":1,"values":{"HighScore":{"float":)" + repeated("[", depth) +
           repeated("]", depth) + "}}}";
}

// A valid save with an extra top-level member whose value is nested `depth` objects deep, so
// that the whole document is nested depth + 1 levels.
inline std::string saveWithDeepNote(std::size_t depth) {
    return R"({"format":"whisker-run-save","version":1,"values":{"HighScore":{"float":58}},"note":)" +
           repeated(R"({"a":)", depth) + "0" + repeated("}", depth) + "}";
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wr-save-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    wr::SaveFile saveFileIn(const fs::path& dir) const {
        return wr::SaveFile(dir, fixedTime, "save.json", wr::keys::all);
    }

    // A store with something in it, to see that a failed load empties it.
    static wr::Store leftovers() {
        wr::Store store;
        store.setInt("stale", 7);
        return store;
    }

    fs::path root_;
};

}  // namespace wr::testing::savefiles
