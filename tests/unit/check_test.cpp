// Programming faults stop the program with a message, in the optimised builds the tests run too.

#include <gtest/gtest.h>

#include "engine/base/check.hpp"

namespace wr {
namespace {

int three() { return 3; }

TEST(CheckDeathTest, AFailedCheckNamesItsConditionAndMessageAndStops) {
    EXPECT_DEATH(WR_CHECK(three() == 4, "three is four"), "check failed: three\\(\\) == 4: three is four");
}

TEST(Check, AHoldingCheckDoesNothing) {
    int evaluated = 0;
    WR_CHECK(++evaluated == 1, "evaluated once");
    EXPECT_EQ(evaluated, 1);
}

}  // namespace
}  // namespace wr
