#pragma once
// Components made only to observe the runtime in tests. Each writes what happens to it into
// the development log as "object:event", so a test can read the order of events back.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace wr {

class ComponentRegistry;

void registerTestComponents(ComponentRegistry& registry);

// Logs wake, start, tick (when `ticks` is set), contacts and its action.
class probe : public Component {
public:
    bool ticks = false;
    std::int32_t tickCount = 0;
    std::int32_t contacts = 0;
    std::string lastTag;

    void wake() override;
    void start() override;
    void tick() override;
    void contactBegin(const Contact& c) override;
    void contactEnd(const Contact& c) override;
    void Poke();

private:
    void note(const std::string& what) const;
};

// Starts a delayed task of `wait` seconds: once at its start step, and in every frame tick
// when `everyFrame` is set, and on its action `Start`. Counts and logs the resumes.
class taskstarter : public Component {
public:
    float wait = 1.0f;
    bool atStart = false;
    bool everyFrame = false;
    std::int32_t started = 0;
    std::int32_t resumed = 0;

    void start() override;
    void tick() override;
    void Start();

private:
    void begin();
    void Resumed();
};

// Mirrors the game-over credit: while `armed`, every tick before the first resume of its
// 0.00028 s task adds a credit and starts one more such task.
class crediter : public Component {
public:
    bool armed = false;
    bool can = false;
    std::int32_t credits = 0;

    void tick() override;
    void Arm();

private:
    void Done();
};

// Spawns `what` at `at` on its action, or every tick when `everyFrame` is set.
class spawner : public Component {
public:
    Template what;
    Vec2 at{};
    float z = 0.0f;
    bool everyFrame = false;
    Object last;

    void tick() override;
    void Spawn();
};

// Destroys `target` (its own object when unset) at once or after `delay` seconds.
class destroyer : public Component {
public:
    Object target;
    float delay = 0.0f;

    void DestroyNow();
    void DestroyLater();

private:
    Object which() const;
};

// Requests scene `scene`, then sets the time scale to `scale` and writes "TEST.go": what it
// writes after the request must be in place when the new scene starts.
class loader : public Component {
public:
    std::int32_t scene = 0;
    float scale = 1.0f;
    std::string go = "after-request";

    void Load();
};

// Records at its start step what the class-level "TEST.go" and the time scale were.
class startwatcher : public Component {
public:
    std::string seenGo;
    float seenScale = -1.0f;

    void start() override;
};

// Sets the time scale on its actions.
class timekeeper : public Component {
public:
    float scale = 0.0f;

    void Apply();
    void Normal();
};

// Adds an upward force on its action; counts physics-free ticks.
class pusher : public Component {
public:
    float force = 100.0f;
    std::int32_t ticks = 0;

    void tick() override;
    void Push();
};

// Moves its object by `speed` x frame time along x every tick (a scrolling piece).
class scroller : public Component {
public:
    float speed = 1.0f;

    void tick() override;
};

// Runs a step-by-step task that counts frames until `frames` steps have run.
class stepper : public Component {
public:
    std::int32_t frames = 3;
    std::int32_t steps = 0;

    void Run();
};

// Writes and reads the store on its actions.
class saver : public Component {
public:
    std::string key = "probe";
    std::int32_t value = 1;
    float floatValue = 0.1f;

    void WriteInt();
    void WriteSame();
    void WriteFloat();
};

// Throws from its tick while `failing` is set: a fault in game code must not stop the frame.
class thrower : public Component {
public:
    bool failing = false;

    void tick() override;
};

// Hides or shows `target` on its actions.
class toggler : public Component {
public:
    Object target;

    void Hide();
    void Show();
};

}  // namespace wr
