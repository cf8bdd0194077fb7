// The removers: pieces that destroy their own object on the clean-up object, on the hero, after
// a life time, or when the run is lost.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "obstacles/hancurkecoa.hpp"
#include "obstacles/register_obstacles.hpp"
#include "program_fixture.hpp"
#include "support/test_components.hpp"
#include "state/shared_fields.hpp"

namespace wr::testing {
namespace {

class RemoversTest : public ProgramFixture {
protected:
    RemoversTest() { registerObstacleComponents(registry); }

    // Starts a scene whose first frame already sees `health` hearts (0 at program start would
    // count as a lost run).
    void startWithHealth(const std::string& sceneJson, std::int32_t health,
                         const std::vector<DataText>& templates = {}) {
        startScene(sceneJson, templates, [health](Program& p) { shared(p).nyawa.health = health; });
    }

    // A scene of one piece carrying `component` (with its designer values, if any).
    void startPiece(const std::string& component, std::int32_t health = 5) {
        startWithHealth(R"({"scene": 1, "objects": [{"name": "Piece", "components": [)" + component + "]}]}", health);
    }

    void touch(const std::string& tag) { next.contacts.push_back({named("Piece"), true, tag}); }
    bool alive() const { return static_cast<bool>(named("Piece")); }
    std::int32_t& health() { return shared(*program).nyawa.health; }
};

TEST_F(RemoversTest, ContactsThatRemoveAPieceAtTheEndOfTheirFrame) {
    struct Case {
        const char* type;
        const char* tag;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"hancur", "box", true},
        {"hancur", "Player", false},
        {"hancur", "tanah", false},
        {"hancurtanah", "box", true},
        {"hancurtanah", "Player", false},
        {"pembersihtanah", "box", true},
        {"pembersihtanah", "Player", false},
        {"pembersih", "box", true},
        {"pembersih", "Player", false},  // not yet: a second later
        {"pembersih", "box2", false},
        {"hancurpotion", "Player", true},
        {"hancurpotion", "box", true},
        {"hancurpotion", "heal", false},
        {"hancurgetar", "box", false},
        {"hancurbuatpotiondanhero2", "box", false},
        {"potion", "box", false},
        {"potion", "Player", false},
        {"nyawaalternatif", "box", false},  // with a life time of 9 s
        {"hancurkecoa", "box", false},      // with a wait of 9 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " meets " + c.tag);
        const std::string type = c.type;
        const std::string values = type == "nyawaalternatif" ? R"(, "waktuhancur": 9)"
                                   : type == "hancurkecoa"   ? R"(, "panggilawal": 9)"
                                                             : "";
        startPiece(R"({"type": ")" + type + "\"" + values + "}");
        frames(2);
        touch(c.tag);
        frames(1);
        EXPECT_EQ(alive(), !c.removed);
    }
}

TEST_F(RemoversTest, TheEarliestRemovalOfATouchedCleanerWins) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> contacts;  // (frame, tag); the first in frame 0
        int lastFrame;                                      // the last frame that sees the piece
    };
    const std::vector<Case> cases = {
        {"hero alone: a second later", {{0, "Player"}}, 59},
        {"hero twice: the first touch counts", {{0, "Player"}, {30, "Player"}}, 59},
        {"clean-up object within the second: at once", {{0, "Player"}, {30, "box"}}, 29},
        {"clean-up object in the last frame before", {{0, "Player"}, {59, "box"}}, 58},
        {"hero and clean-up object together", {{0, "Player"}, {0, "box"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPiece(R"({"type": "pembersih"})");
        int lastSeen = -1;
        for (int f = 0; f <= 120; ++f) {
            for (const auto& [at, tag] : c.contacts) {
                if (at == f && alive()) touch(tag);
            }
            frames(1);
            if (alive()) lastSeen = f;
        }
        EXPECT_EQ(lastSeen, c.lastFrame);
    }
}

TEST_F(RemoversTest, ALostRunRemovesThePiecesThatWatchTheHearts) {
    for (const char* type : {"hancurgetar", "hancurbuatpotiondanhero2", "hancurpotion"}) {
        for (const std::int32_t lost : {0, -3}) {
            SCOPED_TRACE(std::string(type) + " at health " + std::to_string(lost));
            startPiece(std::string(R"({"type": ")") + type + R"("})", 1);
            frames(30);
            EXPECT_TRUE(alive()) << "one heart left";
            health() = lost;
            frames(1);
            EXPECT_FALSE(alive()) << "gone at the end of the first frame whose tick sees it";
        }
    }
    // The other removers do not watch the hearts.
    for (const char* type : {"hancur", "hancurtanah", "pembersih", "pembersihtanah", "potion"}) {
        SCOPED_TRACE(type);
        startPiece(std::string(R"({"type": ")") + type + R"("})", 0);
        frames(10);
        EXPECT_TRUE(alive());
    }
}

TEST_F(RemoversTest, APieceSpawnedAfterTheRunIsLostIsGoneAtTheEndOfItsFirstFrame) {
    startWithHealth(R"({"scene": 1, "objects": [
        {"name": "Spawner", "components": [{"type": "spawner", "what": "potion", "at": [4, 0]}]}]})",
                    0,
                    {{"potion.json", R"({"objects": [{"name": "Piece", "components": [{"type": "hancurpotion"}]}]})"}});
    call("Spawner", "spawner", "Spawn");
    frames(1);
    const Object spawned = comp<spawner>("Spawner").last;
    EXPECT_FALSE(spawned) << "spawned, started, ticked and destroyed in one frame";
    EXPECT_FALSE(alive());
}

TEST_F(RemoversTest, ATimedPieceLivesItsWaitAfterItsFirstTickPlusOneFrame) {
    struct Case {
        float panggilawal;
        int frozen;     // frames at time scale 0 after frame 10
        int lastFrame;  // the last frame (the first tick is frame 1) that sees the piece
    };
    // The task begun at the first tick finishes in frame 1 + wait x 60 and opens the gate;
    // the tick after it destroys. A frozen frame holds every task, and a task never resumes in
    // the frame that started it, so a wait of 0 opens the gate in frame 2.
    for (const Case c : {Case{0.5f, 0, 31}, Case{1.0f, 0, 61}, Case{0.0f, 0, 2}, Case{0.5f, 100, 131}}) {
        SCOPED_TRACE(std::to_string(c.panggilawal) + ", frozen " + std::to_string(c.frozen));
        startPiece(R"({"type": "hancurkecoa", "panggilawal": )" + std::to_string(c.panggilawal) + "}");
        int lastSeen = 1;
        for (int f = 2; f <= 300 && alive(); ++f) {
            if (f == 11) program->setTimeScale(0.0f);
            if (f == 11 + c.frozen) program->setTimeScale(1.0f);
            if (f == 5) touch("box");  // the clean-up object does not matter to it
            frames(1);
            if (alive()) lastSeen = f;
        }
        EXPECT_EQ(lastSeen, c.lastFrame);
    }
}

TEST_F(RemoversTest, ATimedPieceOpensItsGateOnlyAtTheEndOfTheFrame) {
    startPiece(R"({"type": "hancurkecoa", "panggilawal": 0.5})");
    frames(29);
    EXPECT_FALSE(comp<hancurkecoa>("Piece").panggil);
    frames(1);  // frame 31: the task of the first tick runs after the ticks
    EXPECT_TRUE(comp<hancurkecoa>("Piece").panggil);
    EXPECT_TRUE(alive());
}

TEST_F(RemoversTest, ALifeTimePieceIsRemovedItsLifeTimeAfterItsStartStep) {
    // Started in frame 1 before game time moves: 0.5 s on is frame 30.
    startPiece(R"({"type": "nyawaalternatif", "waktuhancur": 0.5})");
    frames(28);
    EXPECT_TRUE(alive()) << "frame 29";
    frames(1);
    EXPECT_FALSE(alive()) << "frame 30";

    // Frozen time holds it.
    startPiece(R"({"type": "nyawaalternatif", "waktuhancur": 0.5})");
    program->setTimeScale(0.0f);
    frames(200);
    program->setTimeScale(1.0f);
    frames(28);
    EXPECT_TRUE(alive());
    frames(1);
    EXPECT_FALSE(alive());

    // Hidden and shown again, it has lost its only task and stays.
    startPiece(R"({"type": "nyawaalternatif", "waktuhancur": 0.5})");
    frames(9);
    named("Piece").hide();
    frames(5);
    named("Piece").show();
    frames(120);
    EXPECT_TRUE(alive());
}

TEST_F(RemoversTest, ASpawnedLifeTimePieceCountsFromItsOwnStart) {
    startWithHealth(R"({"scene": 1, "objects": [
        {"name": "Spawner", "components": [{"type": "spawner", "what": "piece", "at": [0, 0]}]}]})",
                    5, {{"piece.json", R"({"objects": [{"name": "Piece",
                        "components": [{"type": "nyawaalternatif", "waktuhancur": 1}]}]})"}});
    frames(9);
    call("Spawner", "spawner", "Spawn");
    frames(1);  // frame 11: spawned by the action, and started in it at that frame's game time
    ASSERT_TRUE(alive());
    frames(59);
    EXPECT_TRUE(alive());
    frames(1);
    EXPECT_FALSE(alive()) << "frame 71: a second after its start step";
}

}  // namespace
}  // namespace wr::testing
