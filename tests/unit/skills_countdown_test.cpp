// The countdown labels (waktucd): three shared counters, switched on by the skill buttons,
// written as " " and a whole number rounded half to even, back at their start values and off
// once they reach 0; the start step that resets them.

#include <string>
#include <vector>

#include "engine/runtime/ui.hpp"
#include "program_fixture.hpp"
#include "skills/register_skills.hpp"
#include "skills/waktucd.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

// The skill bar shows and hides the labels; Count1 is shown at load, as the run has it, and
// Late is a label first shown by the press that switches it on.
const std::string kCountScene = R"({"scene": 1, "objects": [
    {"name": "Bar", "components": [{"type": "aktifnonaktif",
        "tekswaktu": "Count1", "tekswaktu2": "Count2", "tekswaktu3": "Late"}]},
    {"name": "Count1", "label": {"text": "idle"}, "components": [{"type": "waktucd", "pointPerSecond": 1}]},
    {"name": "Count2", "label": {"text": "idle"}, "components": [{"type": "waktucd", "pointPerSecond": 1}]},
    {"name": "Late", "active": false, "label": {"text": "idle"},
     "components": [{"type": "waktucd", "pointPerSecond": 1}]}]})";

class CountdownTest : public ProgramFixture {
protected:
    CountdownTest() { registerSkillComponents(registry); }

    // A running run: with the hearts at 0 the bar would hide the labels in every frame.
    void start() {
        startScene(kCountScene, {}, [](Program& p) { shared(p).nyawa.health = 5; });
    }
    std::string text(const std::string& name) { return named(name).label()->text; }
    waktucd& counter(const std::string& name) { return comp<waktucd>(name); }
    SharedFields::WaktucdFields& counts() { return shared(*program).waktucd; }
    // Skill 1's button: the bar shows the label, the label starts counting.
    void fireSkill1() {
        call("Bar", "aktifnonaktif", "tekscd");
        call("Count1", "waktucd", "cdonof");
    }
};

TEST_F(CountdownTest, TheStartStepSetsTheSharedCountersAndSwitchesCountingOff) {
    start();
    EXPECT_EQ(counts().scoreCount, 15.0f);
    EXPECT_EQ(counts().scoreCount2, 30.0f);
    EXPECT_EQ(counts().scoreCount3, 20.0f);
    EXPECT_FALSE(counter("Count1").cdon);
    EXPECT_EQ(counter("Count1").scoreText, named("Count1"));
    frames(30);
    EXPECT_EQ(text("Count1"), "idle") << "nothing written while no counter counts";
}

TEST_F(CountdownTest, SkillOnesCounterCountsFifteenSecondsDownAndIsBackAtFifteenAndOff) {
    start();
    fireSkill1();
    frames(1);  // frame 0
    EXPECT_EQ(text("Count1"), " 15");
    int firstZero = -1;
    int ended = -1;
    std::string last;
    for (int f = 1; f <= 900 && ended < 0; ++f) {
        frames(1);
        last = text("Count1");
        if (firstZero < 0 && last == " 0") firstZero = f;
        if (!counter("Count1").cdon) ended = f;
        // From 14.5 s left on, rounded half to even: " 15" down to " 1", then " 0".
        if (f == 30) {
            EXPECT_EQ(last, " 14") << "14.48 left";
        }
        if (f == 100) {
            EXPECT_EQ(last, " 13") << "13.32 left";
        }
    }
    // After frame f, 15 - (f + 1) / 60 is left, less a little in float steps of 1/60: " 0"
    // from 14.5 s after the press on, back at 15 and off in the frame of 15 s.
    EXPECT_EQ(firstZero, 870);
    EXPECT_EQ(ended, 900);
    EXPECT_EQ(last, " 0") << "the last text is that of the frame that reached 0";
    EXPECT_EQ(counts().scoreCount, 15.0f);
    EXPECT_FALSE(named("Count1").activeSelf()) << "the bar hid it in the same frame";
    EXPECT_EQ(text("Count1"), " 0");
}

TEST_F(CountdownTest, LabelTextIsTheCounterRoundedHalfToEven) {
    struct Case {
        float counter;
        const char* text;
    };
    const std::vector<Case> cases = {
        {14.5f, " 14"},  {13.5f, " 14"}, {12.5f, " 12"}, {14.49f, " 14"},
        {14.51f, " 15"}, {0.5f, " 0"},   {1.5f, " 2"},   {29.7f, " 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        start();
        counter("Count1").pointPerSecond = 0.0f;  // the counter stays where it is put
        counts().scoreCount = c.counter;
        call("Count1", "waktucd", "cdonof");
        frames(1);
        EXPECT_EQ(text("Count1"), c.text);
        EXPECT_EQ(counts().scoreCount, c.counter);
    }
}

TEST_F(CountdownTest, ACounterBelowZeroShowsItsRoundedValueThenResets) {
    start();
    counts().scoreCount2 = 0.01f;
    call("Count2", "waktucd", "cdonof2");
    frames(1);
    EXPECT_EQ(text("Count2"), " 0") << "-0.0067 is written as 0";
    EXPECT_EQ(counts().scoreCount2, 30.0f);
    EXPECT_FALSE(counter("Count2").cdon2);
}

TEST_F(CountdownTest, SwitchingOnWhileCountingChangesNothingAndAfterTheEndStartsAgainFromTheTop) {
    start();
    call("Count1", "waktucd", "cdonof3");
    frames(1);  // frame 0
    frames(599);
    const float left = counts().scoreCount3;
    EXPECT_NEAR(left, 10.0f, 1e-3f);
    call("Count1", "waktucd", "cdonof3");
    frames(1);
    EXPECT_NEAR(counts().scoreCount3, left - 1.0f / 60.0f, 1e-4f) << "not restarted";
    frames(600);  // 1201 steps of 1/60 s since the first switch: past 20 s
    EXPECT_FALSE(counter("Count1").cdon3);
    EXPECT_EQ(counts().scoreCount3, 20.0f);
    EXPECT_EQ(text("Count1"), " 0");

    call("Count1", "waktucd", "cdonof3");
    frames(1);
    EXPECT_EQ(text("Count1"), " 20");
    EXPECT_NEAR(counts().scoreCount3, 20.0f - 1.0f / 60.0f, 1e-4f);
}

TEST_F(CountdownTest, CountingFollowsGameTime) {
    struct Case {
        float scale;
        int frames;
        float left;
    };
    const std::vector<Case> cases = {{0.0f, 600, 15.0f}, {5.0f, 60, 10.0f}, {20.0f, 30, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        start();
        program->setTimeScale(c.scale);
        call("Count1", "waktucd", "cdonof");
        frames(c.frames);
        EXPECT_NEAR(counts().scoreCount, c.left, 1e-3f);
        EXPECT_TRUE(counter("Count1").cdon);
        if (c.scale == 0.0f) {
            EXPECT_EQ(text("Count1"), " 15") << "written, standing still";
        }
    }
}

TEST_F(CountdownTest, ALabelFirstShownByThePressThatSwitchesItOnDoesNotCount) {
    start();
    call("Bar", "aktifnonaktif", "tekscd3");
    call("Late", "waktucd", "cdonof3");
    frames(1);
    EXPECT_TRUE(named("Late").activeSelf());
    EXPECT_FALSE(counter("Late").cdon3) << "its start step came after the action";
    EXPECT_EQ(counts().scoreCount3, 20.0f);
    frames(60);
    EXPECT_EQ(text("Late"), "idle");

    // Once started, the next press counts.
    call("Late", "waktucd", "cdonof3");
    frames(1);
    EXPECT_EQ(text("Late"), " 20");
}

TEST_F(CountdownTest, ALaterStartStepResetsTheCountersOfAllLabels) {
    start();
    fireSkill1();
    frames(300);
    ASSERT_NEAR(counts().scoreCount, 10.0f, 1e-3f);
    named("Late").show();  // another label starts
    frames(1);
    EXPECT_NEAR(counts().scoreCount, 15.0f - 1.0f / 60.0f, 1e-4f) << "reset, then counted one frame";
    EXPECT_TRUE(counter("Count1").cdon) << "another label's start leaves this one's flag alone";
}

TEST_F(CountdownTest, TwoLabelsCountingOneCounterCountItDownTwiceAsFast) {
    start();
    call("Count1", "waktucd", "cdonof");
    call("Count2", "waktucd", "cdonof");
    frames(60);
    EXPECT_NEAR(counts().scoreCount, 13.0f, 1e-3f);
}

TEST_F(CountdownTest, AHiddenLabelKeepsItsRemainderAndGoesOnWhenShownAgain) {
    // Counting slower than the lock: the bar hides the label at 15 s with time still left.
    start();
    counter("Count1").pointPerSecond = 0.5f;
    fireSkill1();
    frames(1);  // frame 0
    frames(900);
    EXPECT_FALSE(named("Count1").activeSelf());
    EXPECT_TRUE(counter("Count1").cdon);
    const float left = counts().scoreCount;
    EXPECT_NEAR(left, 7.5f, 1e-2f);
    frames(120);
    EXPECT_EQ(counts().scoreCount, left) << "no ticks while hidden";

    fireSkill1();
    frames(1);
    EXPECT_EQ(text("Count1"), " 7") << "7.49 goes on from where it stood";
}

TEST_F(CountdownTest, ARemainderBelowOneStepEndsTheNextCountdownInItsFirstFrame) {
    start();
    fireSkill1();
    frames(1);
    named("Count1").hide();
    counts().scoreCount = 0.005f;  // left over when the label was hidden
    frames(10);
    fireSkill1();
    frames(1);
    EXPECT_EQ(text("Count1"), " 0");
    EXPECT_FALSE(counter("Count1").cdon);
    EXPECT_EQ(counts().scoreCount, 15.0f);
}

}  // namespace
}  // namespace wr::testing
