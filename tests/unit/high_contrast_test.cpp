// High contrast: marked hazards and pickups get a Mark item right after their picture only
// while the player has it on; the loader takes a mark only on a picture in the world; the
// game's data marks every template that hurts as a hazard and every pickup as one; and a run
// with high contrast is the same run, frame by frame, drawn with the marks added.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/scene_loader.hpp"
#include "engine/present/draw_list.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "program_fixture.hpp"
#include "run_autoplay_fixture.hpp"
#include "state/tags.hpp"

namespace wr::testing {
namespace {

// Each test sets a plain result beside a marked one. The draw list test builds one scene twice and
// expects the second list, with its Mark items taken out, to equal the first. The loader test
// feeds one-object scenes as text and reads the error, while the data test works out the mark each
// template object should have from its tag or place. The last test plays two programs side by side
// on one autoplayer's input, comparing the text of stateOf after each frame and the draw lists on
// every 30th.
class HighContrastDrawList : public ProgramFixture {};

TEST_F(HighContrastDrawList, MarksComeAfterTheirPicturesOnlyWithHighContrast) {
    // Just Fly and Bone may gain a mark here. Cloud has a picture but no mark, Gone has a mark but
    // is inactive, and Menu is a screen image without one.
    startScene(R"({"scene": 0, "objects": [
        {"name": "Camera", "camera": {"background": "#000000"}},
        {"name": "Fly", "mark": "hazard", "sprite": {"picture": "fly", "size": [1, 1]}, "position": [2, 0]},
        {"name": "Bone", "mark": "pickup", "sprite": {"picture": "fishbone", "size": [2, 2]}},
        {"name": "Cloud", "sprite": {"picture": "cloud", "size": [1, 1]}},
        {"name": "Gone", "mark": "hazard", "active": false, "sprite": {"picture": "fly", "size": [1, 1]}},
        {"name": "Menu", "rect": [0, 0, 100, 100], "image": {"picture": "plate"}}]})");
    DrawList plain;
    buildDrawList(*program, {}, plain);
    EXPECT_TRUE(std::none_of(plain.items.begin(), plain.items.end(), [](const DrawItem& i) {
        return i.kind == DrawItem::Kind::Mark;
    })) << "no marks while high contrast is off";

    // No frame runs between the two builds, so a difference between the lists can come only from
    // this flag.
    program->highContrast = true;
    DrawList marked;
    buildDrawList(*program, {}, marked);
    ASSERT_EQ(marked.items.size(), plain.items.size() + 2) << "one mark for each shown marked object";
    std::vector<DrawItem> withoutMarks;
    for (std::size_t i = 0; i < marked.items.size(); ++i) {
        const DrawItem& item = marked.items[i];
        if (item.kind != DrawItem::Kind::Mark) {
            withoutMarks.push_back(item);
            continue;
        }
        // Stops the test before `i - 1` wraps around, should a mark ever be the first item.
        ASSERT_GT(i, 0u);
        const DrawItem& picture = marked.items[i - 1];
        EXPECT_EQ(picture.kind, DrawItem::Kind::Picture);
        EXPECT_EQ(item.id, picture.id) << "the mark is its picture's";
        EXPECT_EQ(item.rect, picture.rect);
        // Fly and Bone are the marked objects on show, so a picture other than "fly" has to be the
        // fishbone.
        EXPECT_EQ(item.mark, picture.picture == "fly" ? Mark::Hazard : Mark::Pickup);
    }
    EXPECT_EQ(withoutMarks, plain.items) << "the rest is drawn as without high contrast";
}

TEST_F(HighContrastDrawList, TheLoaderTakesAMarkOnlyOnAPictureInTheWorld) {
    struct Case {
        const char* object;
        const char* says;
    };
    // The first two objects have a picture in the world and fail on the mark's value; the last two
    // have a good value and fail for want of a sprite.
    const Case cases[] = {
        {R"({"name": "A", "mark": "danger", "sprite": {"picture": "fly", "size": [1, 1]}})",
         R"(mark: expected "hazard" or "pickup", got "danger")"},
        {R"({"name": "A", "mark": 1, "sprite": {"picture": "fly", "size": [1, 1]}})", "mark: expected"},
        {R"({"name": "A", "mark": "hazard"})", "mark: only an object drawn in the world"},
        {R"({"name": "A", "mark": "pickup", "rect": [0, 0, 90, 90], "image": {"picture": "plate"}})",
         "mark: only an object drawn in the world"},
    };
    for (const Case& c : cases) {
        Catalog bad;
        // The object's text goes between the scene's head and its closing brackets. The
        // std::string is needed because two character pointers cannot be joined with +.
        const LoadReport r = loadCatalogFromText(
            {{"scene.json", std::string(R"({"scene": 0, "objects": [)") + c.object + "]}"}}, {}, registry, bad);
        EXPECT_FALSE(r.ok) << c.object;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("\"A\""), std::string::npos) << "names the object: " << r.error;
    }
}

class HighContrastRun : public Autoplay {};

TEST_F(HighContrastRun, EveryTemplateThatHurtsIsAHazardAndEveryPickupAPickup) {
    const std::set<std::string_view> hurting{tags::musuh, tags::musuh2, tags::kertas};
    int hazards = 0;
    int pickups = 0;
    for (const auto& [name, tree] : catalog_->templates) {
        for (const ObjectDef& o : tree->objects) {
            SCOPED_TRACE(name + "/" + o.name);
            // Starting from None makes a mark on any other object a failure too.
            Mark expected = Mark::None;
            if (hurting.count(o.tag)) expected = Mark::Hazard;
            // In the fishbone template only the first object is the pickup, found by its address.
            // That works because the loop takes `o` by reference; a copy would never match.
            if (o.tag == tags::heal || (name == "fishbone" && &o == &tree->objects.front())) expected = Mark::Pickup;
            EXPECT_EQ(o.mark, expected);
            hazards += expected == Mark::Hazard ? 1 : 0;
            pickups += expected == Mark::Pickup ? 1 : 0;
        }
    }
    // The totals count what was expected, not what was found. Without them, a template or tag gone
    // from the data would leave the loop nothing to check and the test would still pass.
    EXPECT_EQ(hazards, 5) << "flies, green flies, spiders, paper and road signs";
    EXPECT_EQ(pickups, 2) << "fish bones and the heal";
}

// Every shown object's place, picture and text, the store and the hearts: what a frame left.
std::string stateOf(const Program& program) {
    std::ostringstream out;
    // Nine significant digits keep any two different floats apart, where the stream's default of
    // six could print close positions alike.
    out.precision(9);
    for (const Object& o : program.objects()) {
        if (!o.active()) continue;
        const Vec3 p = o.position();
        out << o.index() << ' ' << p.x << ' ' << p.y << ' ' << o.picture() << ';';
    }
    for (const auto& [key, value] : program.store().values()) {
        // std::get throws when the value holds another type, so the type is asked first and a
        // value that is not a string leaves just its key.
        out << key << '=' << (std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "") << ';';
    }
    out << shared(program).nyawa.health << ' ' << program.time();
    return out.str();
}

TEST_F(HighContrastRun, ARunWithHighContrastIsTheSameRunFrameByFrame) {
    // Both programs go through the same steps, since a setting given to one alone would show up as
    // a difference between the runs.
    const auto startRun = [](Program& program) {
        program.adaptInput = gameInputRules();
        program.store().set(keys::nyawakucing, 5);
        program.store().set(keys::nonaktiftutorial, 1);
        shared(program).buatngetest.kirim = true;
        program.requestScene(scenes::run);
        program.frame({});
    };
    Program plain(*catalog_, 11);
    Program contrast(*catalog_, 11);
    // Set before the run starts, so the scene's first frame is covered as well.
    contrast.highContrast = true;
    startRun(plain);
    startRun(contrast);
    Autoplayer player;
    int marks = 0;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        // The input is chosen by looking at the plain run and given to both. If the runs parted,
        // the comparison below would stop at the first frame that differs.
        const FrameInput in = player.next(plain);
        plain.frame(in);
        contrast.frame(in);
        ASSERT_EQ(stateOf(plain), stateOf(contrast)) << "frame " << frame;
        // Of the 2400 frames, those numbered 0, 30, 60 and so on to 2370 have their lists
        // compared, 80 in all.
        if (frame % 30 != 0) continue;
        DrawList a, b;
        buildDrawList(plain, {}, a);
        buildDrawList(contrast, {}, b);
        // The predicate is called once for each item, so it can count the marks while removing
        // them. Only the contrast list is filtered: a mark in the plain one makes the comparison
        // fail.
        std::erase_if(b.items, [&](const DrawItem& i) {
            marks += i.kind == DrawItem::Kind::Mark ? 1 : 0;
            return i.kind == DrawItem::Kind::Mark;
        });
        ASSERT_EQ(a, b) << "frame " << frame << ": drawn alike but for the marks";
    }
    // Without marks the comparisons above would prove nothing. An object in view on several
    // compared frames is counted each time.
    EXPECT_GT(marks, 20) << "hazards and pickups came by, marked";
}

}  // namespace
}  // namespace wr::testing
