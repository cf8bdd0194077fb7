// A number label writes the same text as writing prefix and number text every time, and
// writes it only when the number, the prefix or the label changes.

#include <cmath>
#include <limits>
#include <string>

#include "engine/runtime/ui.hpp"
#include "program_fixture.hpp"
#include "state/number_label.hpp"
#include "state/numbers.hpp"

namespace wr::testing {
namespace {

class NumberLabelTest : public ProgramFixture {
protected:
    void SetUp() override {
        startScene(R"({"scene": 0, "objects": [
            {"name": "A", "rect": [0, 0, 10, 10], "label": {"text": "from data"}},
            {"name": "B", "rect": [0, 0, 10, 10], "label": {"text": "from data"}}]})");
    }
    std::string text(const std::string& name) const { return named(name).label()->text; }
    // What a label showed before: a write would put it back.
    void scribble(const std::string& name) const { named(name).setText("scribbled"); }
};

TEST_F(NumberLabelTest, ShowsWhatAWriteEveryTimeShowsAndWritesOnlyOnAChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NumberLabel shown;
    const Object a = named("A");
    const Object b = named("B");
    struct Step {
        const Object* target;
        const char* prefix;
        float number;
        bool writes;
    };
    const Step steps[] = {
        {&a, "Score : ", 0.0f, true},                                   // the first write replaces the data's text
        {&a, "Score : ", 0.0f, false}, {&a, "Score : ", -0.0f, false},  // "0" as well
        {&a, "Score : ", 12.0f, true}, {&a, "Score : ", 12.0f, false}, {&a, "Best ", 12.0f, true},
        {&b, "Best ", 12.0f, true},    {&b, "Best ", 12.5f, true},     {&b, "Best ", nan, true},
        {&b, "Best ", nan, true},  // never equal to itself: written again, the same text
        {&b, "Best ", -3.0f, true},
    };
    for (const Step& s : steps) {
        const std::string name = s.target == &a ? "A" : "B";
        SCOPED_TRACE(name + " " + s.prefix + numberText(s.number));
        scribble(name);
        shown.show(*s.target, s.prefix, s.number);
        EXPECT_EQ(text(name), s.writes ? std::string(s.prefix) + numberText(s.number) : "scribbled");
    }
}

}  // namespace
}  // namespace wr::testing
