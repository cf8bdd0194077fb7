/*
 * Holds the table of shared fields and the list of save keys to copies written out by hand. Each
 * entry of kFields pairs a name with a function that reaches the member directly, so what the
 * table gives for a name can be compared with the real member. Fields of different types are read
 * as text and changed through one pair of helpers, and each SharedFields test builds its own
 * instances, so no write carries over. The save keys are compared in order at run time, and the
 * types of some typed constants at compile time.
 */
#include "state/save_keys.hpp"
#include "state/shared_fields.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace wr {
namespace {

using FieldPtr = decltype(SharedFieldRef::ref);

// Each name with the member it must reach, written out by hand.
struct FieldCase {
    std::string_view name;
    // Takes the struct as an argument so that one case can reach the same member in two instances,
    // the written one and the untouched one.
    FieldPtr (*member)(SharedFields&);
};

// The order counts as well as the names, since the table is compared index by index. Each lambda
// states FieldPtr as its return type, which turns the member's own pointer type into the variant
// the function pointer needs.
const FieldCase kFields[] = {
    {"nyawa.health", [](SharedFields& s) -> FieldPtr { return &s.nyawa.health; }},
    {"nyawa.numofHearts", [](SharedFields& s) -> FieldPtr { return &s.nyawa.numofHearts; }},
    {"CharacterAnimation.darah", [](SharedFields& s) -> FieldPtr { return &s.CharacterAnimation.darah; }},
    {"score.scoreCount", [](SharedFields& s) -> FieldPtr { return &s.score.scoreCount; }},
    {"score.jumlahuanguang", [](SharedFields& s) -> FieldPtr { return &s.score.jumlahuanguang; }},
    {"score.highscoree", [](SharedFields& s) -> FieldPtr { return &s.score.highscoree; }},
    {"tekstulangikan.jumlahuang", [](SharedFields& s) -> FieldPtr { return &s.tekstulangikan.jumlahuang; }},
    {"tulangikan2.uang", [](SharedFields& s) -> FieldPtr { return &s.tulangikan2.uang; }},
    {"tulangikan2.pencacah", [](SharedFields& s) -> FieldPtr { return &s.tulangikan2.pencacah; }},
    {"tulangikan2.audiouang", [](SharedFields& s) -> FieldPtr { return &s.tulangikan2.audiouang; }},
    {"efekhatipotion.audiohati", [](SharedFields& s) -> FieldPtr { return &s.efekhatipotion.audiohati; }},
    {"pause.ispause", [](SharedFields& s) -> FieldPtr { return &s.pause.ispause; }},
    {"pause.gantikarakter", [](SharedFields& s) -> FieldPtr { return &s.pause.gantikarakter; }},
    {"buatngetest.kirim", [](SharedFields& s) -> FieldPtr { return &s.buatngetest.kirim; }},
    {"buatngetest.kirim2", [](SharedFields& s) -> FieldPtr { return &s.buatngetest.kirim2; }},
    {"dibelishop.dibeli2", [](SharedFields& s) -> FieldPtr { return &s.dibelishop.dibeli2; }},
    {"dibelishop.dibeli3", [](SharedFields& s) -> FieldPtr { return &s.dibelishop.dibeli3; }},
    {"dibelishop.sudahdibeli2", [](SharedFields& s) -> FieldPtr { return &s.dibelishop.sudahdibeli2; }},
    {"dibelishop.sudahdibeli3", [](SharedFields& s) -> FieldPtr { return &s.dibelishop.sudahdibeli3; }},
    {"hancurmusuh.efekmati", [](SharedFields& s) -> FieldPtr { return &s.hancurmusuh.efekmati; }},
    {"hancurmusuh.efekmati2", [](SharedFields& s) -> FieldPtr { return &s.hancurmusuh.efekmati2; }},
    {"TEST.go", [](SharedFields& s) -> FieldPtr { return &s.TEST.go; }},
    {"waktucd.scoreCount", [](SharedFields& s) -> FieldPtr { return &s.waktucd.scoreCount; }},
    {"waktucd.scoreCount2", [](SharedFields& s) -> FieldPtr { return &s.waktucd.scoreCount2; }},
    {"waktucd.scoreCount3", [](SharedFields& s) -> FieldPtr { return &s.waktucd.scoreCount3; }},
};

// A field's value as text, so that fields of all types compare alike.
std::string valueOf(const FieldPtr& ref) {
    return std::visit(
        [](auto* p) -> std::string {
            using T = std::remove_pointer_t<decltype(p)>;
            // Strings are quoted so that an empty one shows as ''. The bool branch comes before
            // the number branch, where true would print as 1. A float prints six decimals, so 0.0f
            // is 0.000000 while an int 0 is 0.
            if constexpr (std::is_same_v<T, std::string>) return "'" + *p + "'";
            else if constexpr (std::is_same_v<T, bool>) return *p ? "true" : "false";
            else return std::to_string(*p);
        },
        ref);
}

// Gives a field a value that differs from its initial one.
void changeValue(const FieldPtr& ref) {
    std::visit(
        [](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // Each branch must give a value that valueOf prints differently: ispause goes from
            // true to false, numofHearts from 2 to 43. A string gets a fixed text, which works as
            // long as no string field starts with that same text.
            if constexpr (std::is_same_v<T, std::string>) *p = "changed";
            else if constexpr (std::is_same_v<T, bool>) *p = !*p;
            else *p = static_cast<T>(*p + 41);
        },
        ref);
}

TEST(SharedFields, StartWithTheClassInitializers) {
    SharedFields shared;
    EXPECT_EQ(shared.nyawa.numofHearts, 2);
    EXPECT_TRUE(shared.pause.ispause);
    EXPECT_TRUE(shared.pause.gantikarakter);

    // Every other field starts at zero, false or empty.
    for (const SharedFieldRef& field : sharedFieldTable(shared)) {
        if (field.name == "nyawa.numofHearts" || field.name == "pause.ispause" || field.name == "pause.gantikarakter") {
            continue;
        }
        // The expected text depends on the type: an int field must read 0 and a float field
        // 0.000000, in the same form valueOf gives.
        const std::string zero = std::visit(
            [](auto* p) -> std::string {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, std::string>) return "''";
                else if constexpr (std::is_same_v<T, bool>) return "false";
                else return std::to_string(T{});
            },
            field.ref);
        EXPECT_EQ(valueOf(field.ref), zero) << field.name;
    }
}

TEST(SharedFields, TableListsEveryFieldOnceInOrder) {
    SharedFields shared;
    const std::vector<SharedFieldRef> table = sharedFieldTable(shared);
    // Stops the test on a size mismatch, since the loop below indexes kFields by the table's size.
    ASSERT_EQ(table.size(), std::size(kFields));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, kFields[i].name) << "entry " << i;
    }
}

TEST(SharedFields, EveryFieldIsReachableByNameAndWritableThroughItsRef) {
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(std::string(c.name));
        // A fresh pair per case: shared takes the write, before keeps the initial values to
        // compare with.
        SharedFields shared;
        SharedFields before;
        const std::optional<SharedFieldRef> found = findSharedField(shared, c.name);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->name, c.name);
        // Same type and same address as the member itself.
        ASSERT_EQ(found->ref, c.member(shared));

        changeValue(found->ref);

        // The write shows in the struct, and in no other field.
        EXPECT_NE(valueOf(c.member(shared)), valueOf(c.member(before)));
        // Two names leading to one member would show here, as the write through the first would
        // change the text of the second.
        for (const FieldCase& other : kFields) {
            if (other.name == c.name) continue;
            EXPECT_EQ(valueOf(other.member(shared)), valueOf(other.member(before))) << other.name;
        }
    }
}

TEST(SharedFields, UnknownNamesAreNotFound) {
    SharedFields shared;
    // Near misses that an exact match must refuse: a part of a name, other letter case, a trailing
    // space, and score.scoreCount2, whose field exists only under waktucd.
    for (const std::string_view name :
         {"", "health", "nyawa", "nyawa.", "nyawa.Health", "Nyawa.health", "nyawa.health ", "score.scoreCount2",
          "waktucd.scoreCount4", "test.go", "aaa.go"}) {
        EXPECT_FALSE(findSharedField(shared, name).has_value()) << "'" << name << "'";
    }
}

TEST(SaveKeys, NamesAndTypes) {
    using keys::KeyType;
    const keys::KeyInfo expected[] = {
        {"nyawakucing", KeyType::Integer},
        {"Uangikan", KeyType::Float},
        {"HighScore", KeyType::Float},
        {"gas", KeyType::Text},
        {"nonaktiftutorial", KeyType::Integer},
        {"storytombolmenuawal", KeyType::Integer},
        {"Harga", KeyType::Integer},
        {"cobaa2", KeyType::Integer},
        {"cobaa3", KeyType::Integer},
        {"beli2", KeyType::Text},
        {"beli3", KeyType::Text},
    };
    ASSERT_EQ(keys::all.size(), std::size(expected));
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < keys::all.size(); ++i) {
        EXPECT_EQ(keys::all[i].name, expected[i].name) << "entry " << i;
        EXPECT_EQ(keys::all[i].type, expected[i].type) << expected[i].name;
        names.insert(keys::all[i].name);
    }
    // A name listed twice would go into the set once and leave it smaller than the list.
    EXPECT_EQ(names.size(), keys::all.size());
}

// The typed constants carry the store types the game reads them with.
static_assert(std::is_same_v<decltype(keys::nyawakucing), const SaveKey<std::int32_t>>);
// decltype keeps the const of the constant, so const is part of the type compared. A mismatch
// stops the build.
static_assert(std::is_same_v<decltype(keys::Uangikan), const SaveKey<float>>);
static_assert(std::is_same_v<decltype(keys::HighScore), const SaveKey<float>>);
static_assert(std::is_same_v<decltype(keys::gas), const SaveKey<std::string>>);
static_assert(std::is_same_v<decltype(keys::beli2), const SaveKey<std::string>>);
static_assert(std::is_same_v<decltype(keys::beli3), const SaveKey<std::string>>);
static_assert(std::is_same_v<decltype(keys::cobaa3), const SaveKey<std::int32_t>>);

}  // namespace
}  // namespace wr
