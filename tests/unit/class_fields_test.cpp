/*
 * Checks that a slot makes one object on first request, returns that same object afterwards, and
 * stops the program when asked for another type.
 */
#include "engine/runtime/class_fields.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wr::testing {
namespace {

struct Fields {
    int hearts = 2;
    std::string marker = "start";
};

struct OtherFields {
    int hearts = 0;
};

TEST(ClassFieldsSlot, MakesTheFieldsAtFirstUseWithTheirInitialValuesAndKeepsThem) {
    ClassFieldsSlot slot;
    Fields& first = slot.get<Fields>();
    EXPECT_EQ(first.hearts, 2);
    EXPECT_EQ(first.marker, "start");
    first.hearts = 5;
    Fields& again = slot.get<Fields>();
    // The same address rules out a copy; the 5 below rules out a reset.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.hearts, 5);
}

TEST(ClassFieldsSlotDeathTest, AskingForASecondTypeIsAProgrammingFault) {
    ClassFieldsSlot slot;
    slot.get<Fields>();
    EXPECT_DEATH(slot.get<OtherFields>(), "one type of class-level fields");
}

}  // namespace
}  // namespace wr::testing
