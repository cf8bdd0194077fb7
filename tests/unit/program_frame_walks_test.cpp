// What the frame's walks over the scene see when a tick or a binding shows, hides, spawns or
// destroys objects in the middle of them: which objects tick (or are pressed by their key) in
// that frame and the next, and in which order; where a copy that takes a destroyed object's
// place comes in the scene order; and which sounds play on.

#include <string>
#include <vector>

#include "engine/runtime/sound.hpp"
#include "engine/runtime/type_builder.hpp"
#include "program_fixture.hpp"

namespace wr::testing {
namespace {

// Does `act` to `target` once, in its next tick when armed, or at once by its action.
class actor : public Component {
public:
    static constexpr std::string_view typeName = "actor";
    static void describe(TypeBuilder<actor>& type) {
        type.field("target", &actor::target).field("what", &actor::what).field("act", &actor::act);
        type.action("Act", &actor::Act);
    }

    Object target;
    Template what;
    std::string act;
    bool armed = false;
    Object spawned;

    void tick() override {
        if (!armed) return;
        armed = false;
        Act();
    }
    void Act() {
        if (act == "hide") target.hide();
        if (act == "show") target.show();
        if (act == "destroy") game().destroy(target);
        if (act == "spawn") spawned = game().spawn(what, {});
    }
};

// A probe that logs its ticks, and its template with a child.
const std::vector<DataText> kTemplates = {
    {"blob.json", R"({"objects": [
        {"name": "Blob", "components": [{"type": "probe", "ticks": true}]},
        {"name": "BlobEye", "parent": "Blob", "components": [{"type": "probe", "ticks": true}]}]})"},
    {"chime.json", R"({"objects": [{"name": "Chime", "sound": {"clip": "chime", "length": 1}}]})"},
    {"padcopy.json", R"({"objects": [
        {"name": "PadCopy", "components": [{"type": "probe"}],
         "button": {"onClick": ["PadCopy/probe.Poke"], "keys": ["Space"]}}]})"},
};

using Log = std::vector<std::string>;

// The actor's target in scene data, when it has one.
std::string targetOf(const std::string& name) { return name.empty() ? "" : R"(, "target": ")" + name + "\""; }

class FrameWalks : public ProgramFixture {
protected:
    FrameWalks() { registry.add<actor>(); }

    // First, the actor, and Last (a child of Holder), each with a ticking probe; the actor
    // acts in the tick of the next frame, between First's and Last's.
    void start(const std::string& act, const std::string& target, const std::string& actorExtra = "",
               bool lastShown = true) {
        startScene(R"({"scene": 0, "objects": [
            {"name": "First", "components": [{"type": "probe", "ticks": true}]},
            {"name": "Actor", "components": [{"type": "actor", "act": ")" +
                       act + "\"" + targetOf(target) + R"(, "what": "blob"})" + actorExtra + R"(]},
            {"name": "Holder"},
            {"name": "Last", "parent": "Holder", "active": )" +
                       (lastShown ? "true" : "false") + R"(, "components": [{"type": "probe", "ticks": true}]}]})",
                   kTemplates);
        takeLog();
    }
    void arm() { comp<actor>("Actor").armed = true; }
    // The log's pokes since the last call.
    Log pokes() {
        Log out;
        for (const std::string& line : takeLog()) {
            if (line.ends_with(":poke")) out.push_back(line);
        }
        return out;
    }
};

TEST_F(FrameWalks, ATickThatShowsHidesSpawnsOrDestroysChangesLaterTicksOfItsFrameAsBefore) {
    struct Case {
        const char* name;
        const char* act;
        const char* target;
        const char* hiddenBefore;  // hidden after the load, before the frame the actor acts in
        Log inFrame, nextFrame;
        bool lastShown = true;
        const char* actorExtra = "";
    };
    const Case cases[] = {
        {"hiding a later object: it no longer ticks in that frame", "hide", "Last", "", {"First:tick"}, {"First:tick"}},
        {"hiding an earlier object: it has ticked already",
         "hide",
         "First",
         "",
         {"First:tick", "Last:tick"},
         {"Last:tick"}},
        {"hiding the parent of a later object", "hide", "Holder", "", {"First:tick"}, {"First:tick"}},
        {"showing a later object that has started before: it ticks in that frame",
         "show",
         "Last",
         "Last",
         {"First:tick", "Last:tick"},
         {"First:tick", "Last:tick"}},
        {"showing an earlier object that has started before: it ticks from the next frame",
         "show",
         "First",
         "First",
         {"Last:tick"},
         {"First:tick", "Last:tick"}},
        {"showing a later object for the first time: it wakes at once, starts in the next frame",
         "show",
         "Last",
         "",
         {"First:tick", "Last:wake"},
         {"Last:start", "First:tick", "Last:tick"},
         false},
        {"destroying a later object: it still ticks in that frame",
         "destroy",
         "Last",
         "",
         {"First:tick", "Last:tick"},
         {"First:tick"}},
        {"destroying an earlier object", "destroy", "First", "", {"First:tick", "Last:tick"}, {"Last:tick"}},
        {"spawning a copy: it wakes at once, starts and ticks, last, from the next frame",
         "spawn",
         "",
         "",
         {"First:tick", "Blob:wake", "BlobEye:wake", "Last:tick"},
         {"Blob:start", "BlobEye:start", "First:tick", "Last:tick", "Blob:tick", "BlobEye:tick"}},
        {"hiding its own object: the object's later components do not tick",
         "hide",
         "Actor",
         "",
         {"First:tick", "Last:tick"},
         {"First:tick", "Last:tick"},
         true,
         R"(, {"type": "probe", "ticks": true})"},
        {"its own object's later components tick when nothing hides it",
         "",
         "",
         "",
         {"First:tick", "Actor:tick", "Last:tick"},
         {"First:tick", "Actor:tick", "Last:tick"},
         true,
         R"(, {"type": "probe", "ticks": true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.act, c.target, c.actorExtra, c.lastShown);
        if (*c.hiddenBefore) named(c.hiddenBefore).hide();
        arm();
        frames(1);
        EXPECT_EQ(takeLog(), c.inFrame);
        frames(1);
        EXPECT_EQ(takeLog(), c.nextFrame);
    }
}

// A copy spawned after an object was destroyed may take its storage; it still comes last in
// the scene order, as every copy does.
TEST_F(FrameWalks, ACopyInADestroyedObjectsPlaceTicksLast) {
    start("destroy", "First");
    const std::uint32_t firstPlace = named("First").index();
    arm();
    frames(1);  // First goes at the end of this frame
    auto& a = comp<actor>("Actor");
    a.act = "spawn";
    a.armed = true;
    frames(1);
    ASSERT_EQ(a.spawned.index(), firstPlace) << "the copy took First's storage";
    takeLog();
    frames(1);
    EXPECT_EQ(takeLog(), (Log{"Blob:start", "BlobEye:start", "Last:tick", "Blob:tick", "BlobEye:tick"}));
    EXPECT_EQ(program->objects().back(), named("BlobEye"));
}

// Copies spawned in every tick, and destroyed again in the same frame by the next actor, keep
// the walks consistent over many frames (the storage is reused again and again).
TEST_F(FrameWalks, CopiesSpawnedAndDestroyedEveryFrameTickOnceEachInOrder) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "First", "components": [{"type": "probe", "ticks": true}]},
        {"name": "Spawner", "components": [{"type": "spawner", "what": "blob", "everyFrame": true}]},
        {"name": "Last", "components": [{"type": "probe", "ticks": true}]}]})",
               kTemplates);
    const auto& s = comp<spawner>("Spawner");
    takeLog();
    for (int f = 0; f < 20; ++f) {
        // The copy of the frame before starts and ticks, after the scene's objects, and goes at
        // the end of the frame; the new copy wakes.
        const Object copy = s.last;
        program->destroy(copy, 0.0);
        frames(1);
        const Log expected = {"Blob:start",   "BlobEye:start", "First:tick", "Blob:wake",
                              "BlobEye:wake", "Last:tick",     "Blob:tick",  "BlobEye:tick"};
        ASSERT_EQ(takeLog(), expected) << "frame " << f;
        EXPECT_FALSE(copy.alive());
    }
    EXPECT_EQ(program->objects().size(), 3u + 2u) << "the scene's and the last copy";
}

// A sound that plays when shown counts its time from the frame it starts in, spawned or shown
// during the ticks alike; a destroyed one is gone before the count.
TEST_F(FrameWalks, SoundsShownOrSpawnedDuringTheTicksCountTheirFrame) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "Spawner", "components": [{"type": "actor", "act": "spawn", "what": "chime"}]},
        {"name": "Shower", "components": [{"type": "actor", "act": "show", "target": "Bell"}]},
        {"name": "Bell", "active": false, "sound": {"clip": "bell", "length": 1}}]})",
               kTemplates);
    comp<actor>("Spawner").armed = true;
    comp<actor>("Shower").armed = true;
    frames(1);
    const Object chime = comp<actor>("Spawner").spawned;
    ASSERT_TRUE(chime.sound() && named("Bell").sound());
    EXPECT_TRUE(chime.sound()->playing);
    EXPECT_DOUBLE_EQ(chime.sound()->playedFor, Program::kFrameSeconds);
    EXPECT_DOUBLE_EQ(named("Bell").sound()->playedFor, Program::kFrameSeconds);
    frames(30);
    EXPECT_TRUE(chime.sound()->playing);
    EXPECT_TRUE(named("Bell").sound()->playing);
    frames(35);
    EXPECT_FALSE(chime.sound()->playing) << "a second played";
    EXPECT_FALSE(named("Bell").sound()->playing);

    named("Bell").hide();
    named("Bell").show();
    program->destroy(chime, 0.0);
    frames(1);
    EXPECT_FALSE(chime.alive());
    EXPECT_TRUE(named("Bell").sound()->playing);
    EXPECT_DOUBLE_EQ(named("Bell").sound()->playedFor, Program::kFrameSeconds);
}

// The buttons mapped to a pressed key are visited in scene order: a binding that shows a later
// one has it pressed in the same frame, an earlier one waits for the next press, and a copy
// spawned by a binding is not pressed until the next frame the key is down.
TEST_F(FrameWalks, AKeysButtonsShownHiddenOrSpawnedByABindingArePressedAsBefore) {
    struct Case {
        const char* name;
        const char* act;
        const char* target;
        Log pokes;  // of the frame the key is down
    };
    const Case cases[] = {
        {"showing a later button", "show", "Late", {"Log:poke", "Log:poke"}},
        {"showing an earlier button", "show", "Early", {"Log:poke"}},
        {"hiding a later button", "hide", "Late2", {"Log:poke"}},
        {"spawning a button", "spawn", "", {"Log:poke"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startScene(R"({"scene": 0, "objects": [
            {"name": "Log", "components": [{"type": "probe"}]},
            {"name": "Early", "active": false, "button": {"onClick": ["Log/probe.Poke"], "keys": ["Space"]}},
            {"name": "Actor", "components": [{"type": "actor", "act": ")" +
                       std::string(c.act) + "\"" + targetOf(c.target) + R"(, "what": "padcopy"}]},
            {"name": "Pad", "button": {"onClick": ["Actor/actor.Act", "Log/probe.Poke"], "keys": ["Space"]}},
            {"name": "Late", "active": false, "button": {"onClick": ["Log/probe.Poke"], "keys": ["Space"]}},
            {"name": "Late2", "button": {"onClick": ["Log/probe.Poke"], "keys": ["Space"]}}]})",
                   kTemplates);
        const bool late2 = std::string(c.target) != "Late2";
        takeLog();
        next.keys.press(Key::Space);
        frames(1);
        Log expected = c.pokes;
        if (late2) expected.push_back("Log:poke");  // Late2's own press
        EXPECT_EQ(pokes(), expected);

        comp<actor>("Actor").act = "";
        next.keys.press(Key::Space);
        frames(1);
        const std::size_t shown = 1u + (named("Early").active() ? 1u : 0u) + (named("Late").active() ? 1u : 0u) +
                                  (named("Late2").active() ? 1u : 0u) + (named("PadCopy") ? 1u : 0u);
        EXPECT_EQ(pokes().size(), shown) << "each shown button once";
    }
}

}  // namespace
}  // namespace wr::testing
