// Every picture a scene can show, listed ahead from the catalog: the real scenes, played,
// draw nothing the list leaves out, in size or in tint (a run with hits, the hero's red
// flash, defeated enemies and the game-over burst included), and the list holds the pictures
// and tints that only components or spawned templates bring.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "engine/present/draw_list.hpp"
#include "engine/present/scene_pictures.hpp"
#include "feedback/HeroBlink.hpp"
#include "run_autoplay_fixture.hpp"

namespace wr::testing {
namespace {

// A picture as drawn: name, size, and the colour it is multiplied by (its alpha is opacity).
using Drawn = std::tuple<std::string, float, float, int, int, int>;

class ScenePictures : public Autoplay {
protected:
    static bool isPicture(std::string_view name) {
        return std::filesystem::exists(std::filesystem::path(kSourceDataDir) / "art" / (std::string(name) + ".svg"));
    }

    static std::set<Drawn> listed(int scene) {
        std::set<Drawn> out;
        for (const ScenePicture& p : scenePictures(*catalog_, scene, isPicture))
            out.emplace(p.picture, p.size.x, p.size.y, p.tint.r, p.tint.g, p.tint.b);
        return out;
    }

    // What the frame draws that `list` lacks, said in words; empty when nothing.
    static std::string unlisted(const Program& program, const std::set<Drawn>& list) {
        DrawList drawn;
        buildDrawList(program, {}, drawn);
        std::ostringstream out;
        for (const DrawItem& item : drawn.items) {
            if (item.kind != DrawItem::Kind::Picture || item.picture.empty()) continue;
            const Color t = item.tint;
            if (!list.count({item.picture, item.rect.w, item.rect.h, t.r, t.g, t.b}))
                out << item.picture << " at " << item.rect.w << " x " << item.rect.h << " tinted " << int{t.r} << ','
                    << int{t.g} << ',' << int{t.b} << "; ";
        }
        return out.str();
    }
};

TEST_F(ScenePictures, EveryScenePlayedForAWhileDrawsOnlyListedPictures) {
    // A scene may lead on to another at once (a fresh store's menu to the welcome): each
    // frame is held to the list of the scene it shows.
    for (const auto& [index, scene] : catalog_->scenes) {
        Program program(*catalog_, 3, index);
        for (int frame = 0; frame < 240; ++frame) {
            program.frame({});
            const std::string missing = unlisted(program, listed(program.sceneIndex()));
            ASSERT_EQ(missing, "") << "scene " << program.sceneIndex() << " (from " << index << "), frame " << frame;
        }
    }
}

TEST_F(ScenePictures, ARunWithHitsDefeatsAndItsEndDrawsOnlyListedPictures) {
    const std::set<Drawn> list = listed(scenes::run);
    struct Case {
        const char* what;
        int character;
        bool idle;
    };
    // An idle cat is hit until the run ends; the star cat's skill defeats what comes.
    const Case cases[] = {{"an idle cat", 1, true}, {"the star cat", 2, false}, {"the skeleton cat", 3, false}};
    for (const Case& c : cases) {
        Program program(*catalog_, 11);
        program.adaptInput = gameInputRules();
        program.store().set(keys::nyawakucing, 5);
        program.store().erase(keys::nonaktiftutorial.name);
        shared(program).buatngetest.kirim = c.character == 1;
        shared(program).buatngetest.kirim2 = c.character == 3;
        program.requestScene(scenes::run);
        program.frame({});
        Autoplayer player;
        player.handsOff = c.idle;
        bool hit = false;
        for (long frame = 0; frame < 60 * kFramesPerSecond && program.sceneIndex() == scenes::run; ++frame) {
            const int before = shared(program).nyawa.health;
            program.frame(player.next(program));
            hit = hit || shared(program).nyawa.health < before;
            const std::string missing = unlisted(program, list);
            ASSERT_EQ(missing, "") << c.what << ", frame " << frame;
        }
        EXPECT_TRUE(c.idle ? hit : player.skillsFired > 0) << c.what << ": the run showed what it is meant to";
    }
}

TEST_F(ScenePictures, PicturesThatComponentsAndSpawnedTemplatesBringAreListed) {
    const Color white{};
    const Color pressed = pressedTint(white);
    struct Case {
        int scene;
        ScenePicture expected;
        const char* why;
    };
    const Case cases[] = {
        {scenes::mainMenu, {"button-sound-off", {100, 100}, white}, "a component puts it into the sound button"},
        {scenes::mainMenu, {"button-sound-on", {100, 100}, pressed}, "a button with no pressed picture darkens"},
        {scenes::mainMenu, {"button-wide-pressed", {360, 112}, white}, "a button's pressed picture"},
        {scenes::run, {"heart-empty", {64, 64}, white}, "the cat's hearts component, into the scene's hearts"},
        {scenes::run, {"cat2-run2", {153.6f, 153.6f}, white}, "an animation frame of a skinned template"},
        {scenes::run, {"effect-death2", {115.2f, 115.2f}, white}, "spawned by an enemy that is spawned"},
        {scenes::run, {"effect-poof", {256, 256}, white}, "the game-over burst"},
        {scenes::run, {"cat1-run1", {153.6f, 153.6f}, HeroBlink::hitTint}, "the hero's red flash, set by a component"},
        {scenes::run, {"cat3-jump", {153.6f, 153.6f}, HeroBlink::hitTint}, "of every skin and animation frame"},
    };
    for (const Case& c : cases) {
        const std::vector<ScenePicture> list = scenePictures(*catalog_, c.scene, isPicture);
        EXPECT_NE(std::find(list.begin(), list.end(), c.expected), list.end())
            << "scene " << c.scene << ": " << c.expected.picture << " (" << c.why << ")";
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end()) << "each once";
    }
    EXPECT_TRUE(scenePictures(*catalog_, 99, isPicture).empty()) << "no such scene";
}

}  // namespace
}  // namespace wr::testing
