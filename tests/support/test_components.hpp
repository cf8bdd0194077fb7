#pragma once
// Components made only to observe the runtime in tests. Each writes what happens to it into
// the development log as "object:event", so a test can read the order of events back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.hpp"

namespace wr {

class ComponentRegistry;

void registerTestComponents(ComponentRegistry& registry);

// Logs wake, start, tick (when `ticks` is set), contacts and its action.
class probe : public Component {
public:
    static constexpr std::string_view typeName = "probe";
    static void describe(TypeBuilder<probe>& type);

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
    static constexpr std::string_view typeName = "taskstarter";
    static void describe(TypeBuilder<taskstarter>& type);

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
    static constexpr std::string_view typeName = "crediter";
    static void describe(TypeBuilder<crediter>& type);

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
    static constexpr std::string_view typeName = "spawner";
    static void describe(TypeBuilder<spawner>& type);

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
    static constexpr std::string_view typeName = "destroyer";
    static void describe(TypeBuilder<destroyer>& type);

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
    static constexpr std::string_view typeName = "loader";
    static void describe(TypeBuilder<loader>& type);

    std::int32_t scene = 0;
    float scale = 1.0f;
    std::string go = "after-request";

    void Load();
};

// Records at its start step what the class-level "TEST.go" and the time scale were.
class startwatcher : public Component {
public:
    static constexpr std::string_view typeName = "startwatcher";
    static void describe(TypeBuilder<startwatcher>& type);

    std::string seenGo;
    float seenScale = -1.0f;

    void start() override;
};

// Sets the time scale on its actions.
class timekeeper : public Component {
public:
    static constexpr std::string_view typeName = "timekeeper";
    static void describe(TypeBuilder<timekeeper>& type);

    float scale = 0.0f;

    void Apply();
    void Normal();
};

// Adds an upward force on its actions (a push for a frame, a kick for a step); counts
// physics-free ticks.
class pusher : public Component {
public:
    static constexpr std::string_view typeName = "pusher";
    static void describe(TypeBuilder<pusher>& type);

    float force = 100.0f;
    std::int32_t ticks = 0;

    void tick() override;
    void Push();  // a push for the next frame's steps
    void Kick();  // a kick for the next step
};

// Moves its object by `speed` x frame time along x every tick (a scrolling piece).
class scroller : public Component {
public:
    static constexpr std::string_view typeName = "scroller";
    static void describe(TypeBuilder<scroller>& type);

    float speed = 1.0f;

    void tick() override;
};

// Runs a step-by-step task that counts frames until `frames` steps have run.
class stepper : public Component {
public:
    static constexpr std::string_view typeName = "stepper";
    static void describe(TypeBuilder<stepper>& type);

    std::int32_t frames = 3;
    std::int32_t steps = 0;

    void Run();
};

// Writes and reads the store on its actions.
class saver : public Component {
public:
    static constexpr std::string_view typeName = "saver";
    static void describe(TypeBuilder<saver>& type);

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
    static constexpr std::string_view typeName = "thrower";
    static void describe(TypeBuilder<thrower>& type);

    bool failing = false;  // in every tick
    std::string failIn;    // "start", "contact" or "task": in that step once
    std::string failedWith = "thrown on purpose";

    void start() override;
    void tick() override;
    void contactBegin(const Contact& c) override;
    void Fail();  // button action that throws

private:
    void Later();
};

// Hides or shows `target` on its actions.
class toggler : public Component {
public:
    static constexpr std::string_view typeName = "toggler";
    static void describe(TypeBuilder<toggler>& type);

    Object target;

    void Hide();
    void Show();
};

// A base for `labelledcounter`: adds `step` to `count` on its action `Count`, and logs its
// wake step, which a derived component runs as its own.
class counter : public Component {
public:
    static constexpr std::string_view typeName = "counter";
    static void describe(TypeBuilder<counter>& type);

    std::int32_t step = 1;
    std::int32_t count = 0;

    void wake() override;
    void Count();
};

// Derived from `counter`, whose fields and actions it takes over, with a field and an action
// of its own: `Clear` resets the inherited count.
class labelledcounter : public counter {
public:
    static constexpr std::string_view typeName = "labelledcounter";
    static void describe(TypeBuilder<labelledcounter>& type);

    std::string label;
    std::int32_t clears = 0;

    void Clear();
};

// Derived from `counter` (and its check of `step`), for an object with a body and an
// animation flag "counting": scene data without them must not load.
class pushedcounter : public counter {
public:
    static constexpr std::string_view typeName = "pushedcounter";
    static void describe(TypeBuilder<pushedcounter>& type);
};

}  // namespace wr
