// A fingerprint of every frame of a scripted run, to tell whether a change to the engine left
// the game exactly as it was: build the tool before and after the change, run both, and
// compare what they print (`diff` names the first frame that differs).
//
// The run world (run_world.hpp) is played with a fixed script: a jump every 1.3 s, a slide
// every 2.9 s, the skill every 7.1 s, in stretches at time scale 1, 5 and 20 and back to 1;
// then once more with the hero left open to harm, to the end of the run. After every frame it
// prints the frame's number, the live objects, a hash of what every one of them shows and
// where (its name, shown or not, its exact position, its picture, tint and text, and a
// simulated body's velocity, in scene order), and the same hash with the slots the objects
// have in the program's storage. Any contact that begins or ends in another frame, any hit or
// pick-up that goes another way, shows up in the first within the frame; the second also
// differs when objects that go in the same frame go in another order, so that a later one
// gets another's slot.
//
//   run_trace [--minutes=N]     N minutes of each part (default 3)
//   run_trace --dump=F          also prints every object of frame F in full

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "bench_support.hpp"
#include "engine/runtime/ui.hpp"
#include "run_world.hpp"

namespace {

struct Hash {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
    void add(std::string_view s) {
        bytes(s.data(), s.size());
        add(s.size());
    }
};

long gDump = -1;

void fingerprint(const wr::Program& program, long frame) {
    Hash shown;  // what the objects show and where
    Hash slots;  // the same, with the objects' storage slots
    std::size_t live = 0;
    for (const wr::Object& o : program.objects()) {
        ++live;
        const wr::Vec3 p = o.position();
        const std::string picture = o.picture();
        const std::string text = o.label() ? o.label()->text : std::string();
        wr::Vec2 v{0.0f, 0.0f};
        const bool simulated = o.hasBody() && o.def() && o.def()->body && o.def()->body->type == wr::BodyType::Dynamic;
        if (simulated) v = o.velocity();
        shown.add(std::string_view(o.name()));
        shown.add(o.active());
        shown.add(p.x);
        shown.add(p.y);
        shown.add(p.z);
        shown.add(std::string_view(picture));
        shown.add(o.tint());
        shown.add(std::string_view(text));
        shown.add(v.x);
        shown.add(v.y);
        slots.add(o.index());
        slots.add(o.generation());
        slots.add(shown.h);
        if (frame == gDump) {
            std::printf("  %u.%u %s shown=%d at %a %a %a picture=%s text=\"%s\" v=%a %a\n", o.index(), o.generation(),
                        o.name().c_str(), o.active() ? 1 : 0, double(p.x), double(p.y), double(p.z), picture.c_str(),
                        text.c_str(), double(v.x), double(v.y));
        }
    }
    std::printf("%ld %zu %016" PRIx64 " %016" PRIx64 "\n", frame, live, shown.h, slots.h);
}

// One part of the script: `minutes` of game time at the stretches' time scales.
long play(wr::bench::RunWorld& world, bool immune, int minutes, long frame) {
    const float scales[] = {1.0f, 5.0f, 20.0f, 1.0f};
    const long stretch = wr::bench::framesFor(60.0 * minutes / 4.0);
    for (const float scale : scales) {
        for (long n = 0; n < stretch; ++n, ++frame) {
            wr::Program& program = *world.program;
            if (program.timeScale() != 0.0f) program.setTimeScale(scale);
            world.input.keys.clear();
            if (frame % 78 == 0) world.input.keys.press(wr::Key::Space);
            if (frame % 174 == 40) world.input.keys.press(wr::Key::Down);
            if (frame % 426 == 100) world.input.keys.press(wr::Key::X);
            if (immune) {
                world.frame();
            } else {
                program.frame(world.input);
            }
            fingerprint(program, frame);
        }
    }
    world.input.keys.clear();
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.substr(0, 7) == "--dump=") {
            gDump = std::stol(std::string(a.substr(7)));
        } else if (!wr::bench::minutesOption(a, "minutes", minutes)) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    wr::bench::RunWorld world(7);
    long frame = play(world, true, minutes, 0);
    play(world, false, minutes, frame);
    return 0;
}
