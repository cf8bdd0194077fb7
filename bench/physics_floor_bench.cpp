// The floor under a run frame: what Box2D alone takes to step the bodies the run scene holds,
// in a plain b2World with nothing of the game around it. The run world (run_world.hpp) is
// played to a few moments and its live bodies captured there: their colliders and body kind
// from the scene data, their positions, and their velocities (a dynamic body's own; a piece
// the game moves, its movement over the next frame). Each capture is then rebuilt as a world
// of its own, the pieces the game places every frame moving by that velocity instead (as
// kinematic bodies; the all-trigger ones as the weightless dynamic bodies the engine makes
// them), with the settings the engine steps with (no sleeping, 8 velocity and 3 position
// iterations, forces cleared after each step, a contact listener that counts the contacts'
// starts and ends), and stepped for --frames steps of 1/60 s, --rounds times from the capture
// again. Box2D is ours (third_party/box2d): its profiling clock is compiled out.
//
// Printed per moment: the bodies by kind, the contacts Box2D holds, and the median and best
// us a step over the rounds; then the median over all moments' steps, the floor a run frame
// is measured against (bench/side_by_side.sh). Then the same without the trigger pieces: the
// engine keeps them out of Box2D and finds their touches itself, so this "solid floor" is
// what Box2D still does of a run frame.
//
// Options:
//   --moments=M,M,...   minutes into the run to capture at (default 1,2,5,10)
//   --frames=N          steps a round (default 120: two seconds, before the pieces scroll away)
//   --rounds=N          rounds a moment (default 200)
//   --data=DIR          another data folder (default: the source tree's data/)

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "run_world.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Piece {
    wr::BodyDef body;
    std::vector<wr::ColliderDef> colliders;
    wr::Vec2 position;
    wr::Vec2 velocity;
};

struct Capture {
    int minute = 0;
    std::vector<Piece> pieces;
};

wr::Vec2 xy(wr::Vec3 p) { return {p.x, p.y}; }

// The live bodies of the run at this frame, with the velocities of the next.
Capture capture(wr::bench::RunWorld& world, int minute) {
    Capture c;
    c.minute = minute;
    std::vector<wr::Object> objects;
    for (const wr::Object& o : world.program->objects()) {
        if (!o.active() || !o.hasBody() || o.def() == nullptr || !o.def()->body) continue;
        objects.push_back(o);
        c.pieces.push_back({*o.def()->body, o.def()->colliders, xy(o.position()), o.velocity()});
    }
    world.frame();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Piece& p = c.pieces[i];
        if (p.body.type == wr::BodyType::Dynamic || !objects[i].alive()) continue;
        const wr::Vec2 next = xy(objects[i].position());
        p.velocity = {(next.x - p.position.x) * static_cast<float>(wr::bench::kFramesPerSecond),
                      (next.y - p.position.y) * static_cast<float>(wr::bench::kFramesPerSecond)};
    }
    return c;
}

class CountingListener final : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
    long events = 0;
};

struct Kinds {
    int dynamic = 0, weightless = 0, kinematic = 0, still = 0;
};

// The capture as a world of its own, bodies made as the engine makes them (physics.cpp) but
// for the moved pieces, which move by their velocity.
// `withTriggers` false leaves the trigger pieces out, as the engine now keeps them out of Box2D.
Kinds build(b2World& w, const Capture& c, bool withTriggers) {
    Kinds k;
    for (const Piece& p : c.pieces) {
        bool allTriggers = !p.colliders.empty();
        for (const auto& col : p.colliders) allTriggers = allTriggers && col.trigger;
        const bool simulated = p.body.type == wr::BodyType::Dynamic;
        const bool pinned = !simulated && allTriggers;
        if (pinned && !withTriggers) continue;
        const bool moving = p.velocity.x != 0.0f || p.velocity.y != 0.0f;
        b2BodyDef def;
        if (simulated || pinned) {
            def.type = b2_dynamicBody;
            ++(simulated ? k.dynamic : k.weightless);
        } else if (moving || p.body.type == wr::BodyType::Kinematic) {
            def.type = b2_kinematicBody;
            ++k.kinematic;
        } else {
            def.type = b2_staticBody;
            ++k.still;
        }
        def.position.Set(p.position.x, p.position.y);
        def.linearVelocity.Set(p.velocity.x, p.velocity.y);
        def.fixedRotation = p.body.fixedRotation || pinned;
        def.gravityScale = pinned ? 0.0f : p.body.gravityScale;
        def.linearDamping = p.body.linearDamping;
        b2Body* body = w.CreateBody(&def);
        for (const auto& col : p.colliders) {
            b2PolygonShape box;
            b2CircleShape circle;
            b2FixtureDef fixture;
            if (col.shape == wr::ColliderDef::Shape::Box) {
                box.SetAsBox(col.size.x * 0.5f, col.size.y * 0.5f, b2Vec2(col.offset.x, col.offset.y), 0.0f);
                fixture.shape = &box;
            } else {
                circle.m_radius = col.radius;
                circle.m_p.Set(col.offset.x, col.offset.y);
                fixture.shape = &circle;
            }
            fixture.isSensor = col.trigger;
            fixture.friction = col.friction;
            fixture.density = col.density;
            body->CreateFixture(&fixture);
        }
        if (simulated && p.body.mass > 0.0f) {
            b2MassData mass;
            body->GetMassData(&mass);
            mass.mass = p.body.mass;
            body->SetMassData(&mass);
        }
    }
    return k;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<int> gMoments{1, 2, 5, 10};
int gFrames = 120;
int gRounds = 200;

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.substr(0, 7) == "--data=") {
            wr::bench::dataDir() = std::string(a.substr(7));
        } else if (a.substr(0, 10) == "--moments=") {
            gMoments.clear();
            std::stringstream s{std::string(a.substr(10))};
            for (std::string m; std::getline(s, m, ',');) gMoments.push_back(std::max(1, std::stoi(m)));
            std::sort(gMoments.begin(), gMoments.end());
        } else if (!wr::bench::minutesOption(a, "frames", gFrames) && !wr::bench::minutesOption(a, "rounds", gRounds)) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

    const wr::SceneDef* scene = wr::bench::gameData().catalog.scene(wr::scenes::run);
    const b2Vec2 gravity(scene->gravity.x, scene->gravity.y);
    std::vector<Capture> captures;
    {
        wr::bench::RunWorld world(1);
        long played = 1;
        for (const int m : gMoments) {
            const long at = wr::bench::framesFor(60.0 * m);
            if (at > played) world.frames(at - played);
            captures.push_back(capture(world, m));
            played = at + 1;
        }
    }

    std::printf(
        "Box2D alone (timers compiled out), the run scene's bodies captured at these minutes, moved by\n"
        "velocity; %d steps a round, %d rounds; us a step\n\n",
        gFrames, gRounds);
    // The floor as first measured (every body in Box2D), then Box2D's share of it now.
    for (const bool withTriggers : {true, false}) {
        std::printf("%s\n",
                    withTriggers
                        ? "every body in Box2D, the trigger pieces as weightless dynamic bodies:"
                        : "\nBox2D's share now, without the trigger pieces (the engine finds their touches itself):");
        std::printf("%7s %7s %8s %11s %10s %7s %9s %8s %8s %8s\n", "minute", "bodies", "dynamic", "weightless",
                    "kinematic", "static", "contacts", "events", "median", "best");
        std::vector<double> all;
        for (const Capture& c : captures) {
            std::vector<double> rounds;
            Kinds kinds;
            long contacts = 0;
            long events = 0;
            for (int r = 0; r < gRounds; ++r) {
                b2World w(gravity);
                CountingListener listener;
                w.SetContactListener(&listener);
                w.SetAllowSleeping(false);
                w.SetAutoClearForces(false);
                kinds = build(w, c, withTriggers);
                const Clock::time_point t0 = Clock::now();
                for (int f = 0; f < gFrames; ++f) {
                    w.Step(1.0f / 60.0f, 8, 3);
                    w.ClearForces();
                }
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                rounds.push_back(us / gFrames);
                contacts = w.GetContactCount();
                events = listener.events;
                w.SetContactListener(nullptr);
            }
            all.insert(all.end(), rounds.begin(), rounds.end());
            std::printf("%7d %7d %8d %11d %10d %7d %9ld %8ld %8.3f %8.3f\n", c.minute,
                        kinds.dynamic + kinds.weightless + kinds.kinematic + kinds.still, kinds.dynamic,
                        kinds.weightless, kinds.kinematic, kinds.still, contacts, events, median(rounds),
                        *std::min_element(rounds.begin(), rounds.end()));
        }
        std::printf("\n%s: %.3f us a step (median of every round of every moment)\n",
                    withTriggers ? "floor" : "solid floor", median(all));
    }
    return 0;
}
