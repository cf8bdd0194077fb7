#include "sounds.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace wrsynth {
namespace {

// One-shot sounds start and end in silence: the inaudible tail (60 dB below the peak) is cut,
// and a short fade at each end keeps them free of clicks.
Sound effect(std::string name, Buffer samples, Role role = Role::Effect) {
    const double quiet = peakOf(samples) * 0.001;
    std::size_t end = samples.size();
    while (end > 0 && std::abs(static_cast<double>(samples[end - 1])) <= quiet) --end;
    samples.resize(std::min(samples.size(), end + samplesFor(0.005)));
    fade(samples, 0.002, 0.015);
    normalize(samples, peakDbOf(role));
    return {std::move(name), std::move(samples), 0, role};
}

// A loop of whole 4/4 bars in sixteenth-note steps. Every voice is mixed around the loop, so
// the last sample leads straight into the first.
class Loop {
public:
    Loop(std::string name, double bpm, std::size_t bars, Role role = Role::Music)
        : name_(std::move(name)), bars_(bars), role_(role) {
        const double stepSamples = kSampleRate * 15.0 / bpm;
        if (stepSamples != std::floor(stepSamples)) throw std::logic_error(name_ + ": tempo gives no whole step");
        stepSamples_ = static_cast<std::size_t>(stepSamples);
        step_ = stepSamples / kSampleRate;
        out_.assign(stepSamples_ * kStepsPerBar * bars_, 0.0f);
    }

    void line(std::string_view notes, const Tone& instrument, double gate) {
        check(addLine(out_, notes, 0.0, step_, instrument, gate, true), notes);
    }
    void hits(std::string_view pattern, const Tone& drum) {
        check(addHits(out_, pattern, 0.0, step_, drum, true), pattern);
    }
    // One note of `steps` steps at `atStep`, for chords.
    void note(std::size_t atStep, std::string_view pitch, double steps, Tone instrument) {
        instrument.held = steps * step_;
        instrument.freq = noteHz(pitch);
        tone(atStep, instrument);
    }
    // Any tone, as it is, `atStep` steps later than its own start.
    void tone(std::size_t atStep, Tone t) {
        t.start += static_cast<double>(atStep) * step_;
        addTone(out_, t, true);
    }

    double step() const { return step_; }

    Sound finish() {
        normalize(out_, peakDbOf(role_));
        return {std::move(name_), std::move(out_), stepSamples_ * kStepsPerBar, role_};
    }

private:
    static constexpr std::size_t kStepsPerBar = 16;

    void check(std::size_t steps, std::string_view notes) const {
        if (steps != kStepsPerBar * bars_) {
            throw std::logic_error(name_ + ": a line fills " + std::to_string(steps) + " of " +
                                   std::to_string(kStepsPerBar * bars_) + " steps: " + std::string(notes));
        }
    }

    std::string name_;
    std::size_t bars_;
    Role role_;
    std::size_t stepSamples_ = 0;
    double step_ = 0.0;
    Buffer out_;
};

// ---- Drums shared by the loops ----

Tone kick(double gain) {
    Tone t{.wave = Wave::Sine,
           .held = 0.14,
           .freq = 150.0,
           .freqEnd = 45.0,
           .gain = gain,
           .env = {0.002, 0.14, 0.0, 0.01}};
    return t;
}

Tone snare(double gain) {
    return {.wave = Wave::Noise,
            .held = 0.11,
            .freq = kSampleRate,
            .gain = gain,
            .env = {0.001, 0.11, 0.0, 0.01},
            .lowpass = 7000.0,
            .highpass = 900.0,
            .seed = 7u};
}

Tone hat(double gain) {
    return {.wave = Wave::Noise,
            .held = 0.035,
            .freq = kSampleRate,
            .gain = gain,
            .env = {0.001, 0.035, 0.0, 0.005},
            .highpass = 6500.0,
            .seed = 11u};
}

// ---- Effects ----

// A quick springy rise, over well within the 0.2 s the jump cue is heard for.
Sound jump() {
    Buffer b = silence(0.2);
    const Tone body{.wave = Wave::Square,
                    .held = 0.1,
                    .freq = 392.0,
                    .freqEnd = 1046.5,
                    .gain = 0.3,
                    .env = {0.004, 0.05, 0.6, 0.07},
                    .duty = 0.25,
                    .lowpass = 5000.0};
    Tone round = body;
    round.wave = Wave::Sine;
    round.gain = 0.45;
    addTone(b, body);
    addTone(b, round);
    return effect("jump", std::move(b));
}

// The slide: a soft swish of air, a low breath rising into a thin hiss as the cat drops, over
// in about a third of a second (the slide lasts 0.8 s).
Sound slide() {
    Buffer b = silence(0.4);
    struct Band {
        double start, low, high, gain;
        std::uint32_t seed;
    };
    const Band bands[] = {
        {0.0, 350.0, 1400.0, 0.5, 101u}, {0.04, 1300.0, 4000.0, 0.35, 103u}, {0.08, 3500.0, 8000.0, 0.18, 107u}};
    for (const Band& band : bands) {
        addTone(b, {.wave = Wave::Noise,
                    .start = band.start,
                    .held = 0.07,
                    .freq = kSampleRate,
                    .gain = band.gain,
                    .env = {0.05, 0.02, 0.8, 0.2},
                    .lowpass = band.high,
                    .highpass = band.low,
                    .seed = band.seed});
    }
    return effect("slide", std::move(b), Role::Soft);
}

Sound click() {
    Buffer b = silence(0.06);
    addTone(b, {.wave = Wave::Sine,
                .held = 0.004,
                .freq = 1800.0,
                .freqEnd = 1200.0,
                .gain = 0.6,
                .env = {0.0005, 0.025, 0.0, 0.02}});
    addTone(b, {.wave = Wave::Noise,
                .held = 0.004,
                .freq = kSampleRate,
                .gain = 0.25,
                .env = {0.0003, 0.008, 0.0, 0.004},
                .highpass = 3000.0,
                .seed = 3u});
    return effect("click", std::move(b));
}

Sound coin() {
    Buffer b = silence(0.5);
    const Tone first{.wave = Wave::Square,
                     .start = 0.0,
                     .held = 0.07,
                     .freq = noteHz("B5"),
                     .gain = 0.22,
                     .env = {0.002, 0.02, 0.8, 0.015},
                     .lowpass = 7000.0};
    Tone second = first;
    second.start = 0.075;
    second.held = 0.4;
    second.freq = noteHz("E6");
    second.env = {0.002, 0.4, 0.0, 0.02};
    for (const Tone& note : {first, second}) {
        addTone(b, note);
        Tone bell = note;
        bell.wave = Wave::Sine;
        bell.gain = 0.3;
        addTone(b, bell);
        bell.freq *= 2.0;
        bell.gain = 0.08;
        addTone(b, bell);
    }
    return effect("coin", std::move(b));
}

// A potion: two bubbles popping out of the bottle, then a rising, shining arpeggio.
Sound heal() {
    Buffer b = silence(0.95);
    for (int i = 0; i < 2; ++i) {
        addTone(b, {.wave = Wave::Sine,
                    .start = 0.045 * i,
                    .held = 0.03,
                    .freq = 420.0 + 160.0 * i,
                    .freqEnd = 1100.0 + 300.0 * i,
                    .gain = 0.35,
                    .env = {0.002, 0.02, 0.5, 0.015}});
    }
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        Tone t{.wave = Wave::Triangle,
               .start = 0.09 + 0.08 * i,
               .held = i == 3 ? 0.35 : 0.28,
               .freq = noteHz(notes[i]),
               .gain = 0.3,
               .env = {0.02, 0.2, 0.5, 0.2},
               .vibratoHz = 5.5,
               .vibratoDepth = i == 3 ? 0.15 : 0.0,
               .lowpass = 4000.0};
        addTone(b, t);
        t.wave = Wave::Sine;
        t.freq *= 2.0;
        t.gain = 0.08;
        addTone(b, t);
    }
    return effect("heal", std::move(b));
}

Sound hit() {
    Buffer b = silence(0.3);
    addTone(b, {.wave = Wave::Sine,
                .held = 0.18,
                .freq = 180.0,
                .freqEnd = 45.0,
                .gain = 0.8,
                .env = {0.002, 0.17, 0.0, 0.02}});
    addTone(b, {.wave = Wave::Triangle,
                .held = 0.12,
                .freq = 95.0,
                .freqEnd = 40.0,
                .gain = 0.3,
                .env = {0.002, 0.12, 0.0, 0.02}});
    addTone(b, {.wave = Wave::Noise,
                .held = 0.09,
                .freq = kSampleRate,
                .gain = 0.4,
                .env = {0.001, 0.09, 0.0, 0.01},
                .lowpass = 2500.0,
                .seed = 5u});
    return effect("hit", std::move(b));
}

// Twinkles: short high sine pings, each `gap` seconds after the last from `from`, quieter as
// they go. Pitches walk through a fixed bright set so the result is the same every time.
void sparkles(Buffer& b, double from, int count, double gap, double gain) {
    static constexpr double kPitches[] = {3520.0, 4186.0, 3136.0, 4699.0, 3951.0, 5274.0, 4186.0, 3729.0};
    for (int i = 0; i < count; ++i) {
        const double loudness = 1.0 - 0.6 * i / count;
        const double hz = kPitches[static_cast<std::size_t>(i) % std::size(kPitches)];
        addTone(b, {.wave = Wave::Sine,
                    .start = from + gap * i + 0.013 * std::sin(2.3 * i),
                    .held = 0.01,
                    .freq = hz,
                    .gain = gain * loudness,
                    .env = {0.003, 0.08, 0.0, 0.01}});
        addTone(b, {.wave = Wave::Sine,
                    .start = from + gap * i + 0.013 * std::sin(2.3 * i),
                    .held = 0.01,
                    .freq = hz * 2.01,
                    .gain = 0.3 * gain * loudness,
                    .env = {0.002, 0.04, 0.0, 0.01}});
    }
}

// The shield: a bubble swelling up and a shimmering chord that rises a little and fades, all
// within the 1.5 s the cue is heard for.
Sound shield() {
    Buffer b = silence(1.5);
    addTone(b, {.wave = Wave::Sine,
                .held = 0.16,
                .freq = 260.0,
                .freqEnd = 720.0,
                .gain = 0.35,
                .env = {0.01, 0.08, 0.6, 0.08},
                .vibratoHz = 9.0,
                .vibratoDepth = 0.3});
    addTone(b, {.wave = Wave::Noise,
                .held = 0.45,
                .freq = kSampleRate,
                .gain = 0.12,
                .env = {0.25, 0.1, 0.6, 0.3},
                .lowpass = 9000.0,
                .highpass = 4500.0,
                .seed = 53u});
    const char* notes[] = {"E5", "B5", "E6", "G#6"};
    for (int i = 0; i < 4; ++i) {
        const double hz = noteHz(notes[i]);
        addTone(b, {.wave = Wave::Triangle,
                    .start = 0.05 + 0.04 * i,
                    .held = 0.72,
                    .freq = hz,
                    .freqEnd = hz * 1.06,
                    .gain = 0.17,
                    .env = {0.1, 0.15, 0.7, 0.5},
                    .vibratoHz = 7.0,
                    .vibratoDepth = 0.2,
                    .tremoloHz = 11.0 + i,
                    .tremoloDepth = 0.55,
                    .lowpass = 6000.0});
    }
    sparkles(b, 0.12, 9, 0.11, 0.09);
    return effect("shield", std::move(b));
}

// The falling star: a whistle sliding down for three seconds, growing as the star nears, a soft
// thump where it lands and a spray of sparkles over a ringing chord, done within 4.7 s.
Sound star() {
    Buffer b = silence(4.7);
    constexpr double kLand = 3.0;
    addTone(b, {.wave = Wave::Sine,
                .held = kLand - 0.15,
                .freq = 2600.0,
                .freqEnd = 520.0,
                .gain = 0.28,
                .env = {0.4, 0.0, 1.0, 0.15},
                .vibratoHz = 6.0,
                .vibratoDepth = 0.25});
    addTone(b, {.wave = Wave::Noise,
                .held = kLand - 0.1,
                .freq = kSampleRate,
                .gain = 0.15,
                .env = {kLand - 0.3, 0.0, 1.0, 0.1},
                .lowpass = 3500.0,
                .highpass = 900.0,
                .seed = 61u});
    addTone(b, {.wave = Wave::Sine,
                .start = kLand,
                .held = 0.2,
                .freq = 170.0,
                .freqEnd = 42.0,
                .gain = 0.8,
                .env = {0.003, 0.2, 0.0, 0.1}});
    addTone(b, {.wave = Wave::Noise,
                .start = kLand,
                .held = 0.25,
                .freq = kSampleRate,
                .gain = 0.35,
                .env = {0.002, 0.25, 0.0, 0.1},
                .lowpass = 2200.0,
                .seed = 67u});
    const char* chord[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i) {
        addTone(b, {.wave = Wave::Sine,
                    .start = kLand + 0.02 * i,
                    .held = 0.5,
                    .freq = noteHz(chord[i]),
                    .gain = 0.12,
                    .env = {0.01, 0.3, 0.5, 0.9},
                    .tremoloHz = 9.0 + i,
                    .tremoloDepth = 0.4});
    }
    sparkles(b, kLand + 0.05, 14, 0.09, 0.16);
    return effect("star", std::move(b));
}

// Bones knocking together: dry clacks of triangle and a glint of noise, in two shakes.
void clacks(Buffer& b, double from, int count, double gap, double gain, std::uint32_t seed) {
    static constexpr double kPitches[] = {900.0, 1250.0, 1050.0, 1400.0, 950.0, 1300.0, 1100.0, 1500.0, 1000.0, 1200.0};
    for (int i = 0; i < count; ++i) {
        const double at = from + gap * i + 0.01 * std::sin(1.7 * i + seed);
        const double loudness = gain * (1.0 - 0.5 * i / count);
        const double hz = kPitches[(static_cast<std::size_t>(i) + seed) % std::size(kPitches)];
        addTone(b, {.wave = Wave::Triangle,
                    .start = at,
                    .held = 0.025,
                    .freq = hz,
                    .freqEnd = hz * 0.8,
                    .gain = 0.5 * loudness,
                    .env = {0.0005, 0.025, 0.0, 0.005},
                    .lowpass = 5000.0});
        addTone(b, {.wave = Wave::Square,
                    .start = at,
                    .held = 0.008,
                    .freq = hz * 2.3,
                    .gain = 0.08 * loudness,
                    .env = {0.0005, 0.008, 0.0, 0.003},
                    .lowpass = 6000.0});
        addTone(b, {.wave = Wave::Noise,
                    .start = at,
                    .held = 0.012,
                    .freq = kSampleRate,
                    .gain = 0.25 * loudness,
                    .env = {0.0005, 0.012, 0.0, 0.003},
                    .lowpass = 5000.0,
                    .highpass = 1500.0,
                    .seed = seed + static_cast<std::uint32_t>(i)});
    }
}

// A skeleton's rattle: a long shake, a breath, a short one; about 1.2 s.
Sound rattle() {
    Buffer b = silence(1.3);
    clacks(b, 0.0, 14, 0.045, 1.0, 17u);
    clacks(b, 0.82, 7, 0.04, 0.8, 71u);
    return effect("rattle", std::move(b));
}

// Calling up the skeleton: a ghostly wail and a hollow wooden run down the bones, then its
// rattle; about 1.8 s (the skill plays its sound for 5 s).
Sound skeleton() {
    Buffer b = silence(2.0);
    addTone(b, {.wave = Wave::Triangle,
                .held = 0.7,
                .freq = noteHz("A3"),
                .freqEnd = noteHz("E3"),
                .gain = 0.3,
                .env = {0.15, 0.2, 0.7, 0.3},
                .vibratoHz = 5.0,
                .vibratoDepth = 0.6,
                .lowpass = 1500.0});
    addTone(b, {.wave = Wave::Noise,
                .held = 0.5,
                .freq = kSampleRate,
                .gain = 0.15,
                .env = {0.3, 0.1, 0.6, 0.3},
                .lowpass = 1200.0,
                .highpass = 300.0,
                .seed = 73u});
    const char* run[] = {"A5", "E5", "C5", "A4", "G#4", "A4"};
    for (int i = 0; i < 6; ++i) {
        const double hz = noteHz(run[i]);
        const Tone wood{.wave = Wave::Sine,
                        .start = 0.35 + 0.1 * i,
                        .held = 0.01,
                        .freq = hz,
                        .gain = 0.4,
                        .env = {0.001, 0.18, 0.0, 0.02}};
        addTone(b, wood);
        Tone knock = wood;
        knock.freq = hz * 3.9;  // the bar's own overtone, quick to die
        knock.gain = 0.12;
        knock.env = {0.001, 0.04, 0.0, 0.01};
        addTone(b, knock);
    }
    clacks(b, 1.05, 12, 0.05, 0.9, 29u);
    return effect("skeleton", std::move(b));
}

Sound success() {
    Buffer b = silence(0.8);
    const char* notes[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        Tone lead{.wave = Wave::Square,
                  .start = 0.11 * i,
                  .held = last ? 0.35 : 0.09,
                  .freq = noteHz(notes[i]),
                  .gain = 0.22,
                  .env = {0.005, 0.08, 0.7, 0.12},
                  .vibratoHz = 5.5,
                  .vibratoDepth = last ? 0.2 : 0.0,
                  .lowpass = 4000.0};
        addTone(b, lead);
        Tone under = lead;
        under.wave = Wave::Triangle;
        under.freq /= 2.0;
        under.gain = 0.25;
        addTone(b, under);
        if (last) {
            Tone shine = lead;
            shine.wave = Wave::Sine;
            shine.freq = noteHz("C6");
            shine.gain = 0.1;
            addTone(b, shine);
        }
    }
    return effect("success", std::move(b));
}

Sound failure() {
    Buffer b = silence(0.9);
    const Tone first{.wave = Wave::Saw,
                     .start = 0.0,
                     .held = 0.2,
                     .freq = noteHz("G3"),
                     .gain = 0.3,
                     .env = {0.01, 0.1, 0.8, 0.05},
                     .lowpass = 1800.0};
    Tone second = first;
    second.start = 0.25;
    second.held = 0.4;
    second.freq = noteHz("Eb3");
    second.freqEnd = second.freq * 0.94;
    second.env.release = 0.15;
    second.vibratoHz = 6.0;
    second.vibratoDepth = 0.3;
    for (const Tone& note : {first, second}) {
        addTone(b, note);
        Tone buzz = note;
        buzz.wave = Wave::Square;
        buzz.freq *= 1.005;
        if (buzz.freqEnd > 0.0) buzz.freqEnd *= 1.005;
        buzz.gain = 0.2;
        buzz.lowpass = 1500.0;
        addTone(b, buzz);
    }
    return effect("failure", std::move(b));
}

// A cartoon "poof": a soft pop, a breath of noise and a little whistle sliding down.
Sound enemydeath() {
    Buffer b = silence(0.5);
    addTone(b, {.wave = Wave::Sine,
                .held = 0.05,
                .freq = 520.0,
                .freqEnd = 140.0,
                .gain = 0.6,
                .env = {0.001, 0.05, 0.0, 0.02}});
    addTone(b, {.wave = Wave::Noise,
                .held = 0.12,
                .freq = kSampleRate,
                .gain = 0.5,
                .env = {0.004, 0.1, 0.3, 0.2},
                .lowpass = 1600.0,
                .highpass = 200.0,
                .seed = 29u});
    addTone(b, {.wave = Wave::Noise,
                .held = 0.05,
                .freq = kSampleRate,
                .gain = 0.15,
                .env = {0.002, 0.05, 0.0, 0.05},
                .highpass = 4000.0,
                .seed = 31u});
    addTone(b, {.wave = Wave::Triangle,
                .start = 0.04,
                .held = 0.18,
                .freq = 1300.0,
                .freqEnd = 380.0,
                .gain = 0.22,
                .env = {0.01, 0.08, 0.6, 0.1},
                .vibratoHz = 14.0,
                .vibratoDepth = 0.4,
                .lowpass = 5000.0});
    return effect("enemydeath", std::move(b));
}

// A sheet of metal set spinning: a struck, inharmonic ring that wobbles in pitch and level.
Sound signspin() {
    Buffer b = silence(0.95);
    addTone(b, {.wave = Wave::Noise,
                .held = 0.01,
                .freq = kSampleRate,
                .gain = 0.35,
                .env = {0.0005, 0.01, 0.0, 0.02},
                .highpass = 2500.0,
                .seed = 37u});
    const double partials[] = {1.0, 2.76, 5.40};
    const double gains[] = {0.4, 0.22, 0.1};
    for (int i = 0; i < 3; ++i) {
        const double hz = 330.0 * partials[i];
        addTone(b, {.wave = i == 0 ? Wave::Triangle : Wave::Sine,
                    .held = 0.02,
                    .freq = hz,
                    .freqEnd = hz * 0.85,
                    .gain = gains[i],
                    .env = {0.001, 0.02, 1.0, 0.8},
                    .vibratoHz = 6.0 + i,
                    .vibratoDepth = 0.9,
                    .tremoloHz = 7.5,
                    .tremoloDepth = 0.6,
                    .lowpass = 6000.0});
    }
    return effect("signspin", std::move(b));
}

// ---- End-of-run jingles (one-shots) ----

// A new high score: a bright brass fanfare, up the C major chord to a held top note, about
// 1.3 s (then the game-over loop takes over).
Sound musicHighscore() {
    Buffer b = silence(1.3);
    const Tone brass{.wave = Wave::Saw,
                     .held = 0.08,
                     .gain = 0.2,
                     .env = {0.012, 0.06, 0.75, 0.05},
                     .vibratoHz = 5.5,
                     .vibratoDepth = 0.0,
                     .lowpass = 3200.0};
    const char* rise[] = {"G4", "C5", "E5"};
    for (int i = 0; i < 3; ++i) {
        Tone t = brass;
        t.start = 0.1 * i;
        t.freq = noteHz(rise[i]);
        t.gain = 0.35;
        addTone(b, t);
    }
    const char* chord[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        Tone t = brass;
        t.start = 0.3;
        t.held = 0.62;
        t.freq = noteHz(chord[i]);
        t.gain = i == 3 ? 0.2 : 0.1;
        t.vibratoDepth = i == 3 ? 0.18 : 0.0;
        t.env.release = 0.3;
        addTone(b, t);
    }
    addTone(b, {.wave = Wave::Triangle,
                .start = 0.3,
                .held = 0.62,
                .freq = noteHz("C3"),
                .gain = 0.35,
                .env = {0.01, 0.2, 0.6, 0.3},
                .lowpass = 1200.0});
    for (int i = 0; i < 3; ++i) {
        Tone s = snare(i == 2 ? 0.3 : 0.15);
        s.start = 0.1 * i;
        addTone(b, s);
    }
    addTone(b, {.wave = Wave::Noise,
                .start = 0.3,
                .held = 0.05,
                .freq = kSampleRate,
                .gain = 0.14,
                .env = {0.002, 0.05, 0.5, 0.8},
                .highpass = 5000.0,
                .seed = 23u});
    return effect("music-highscore", std::move(b), Role::Jingle);
}

// A run that set no high score: a sad little phrase falling in A minor, slow and soft, about
// 6 s, over held chords; it ends on the tonic that the game-over loop starts from.
Sound gameover() {
    Buffer b = silence(6.0);
    constexpr double kBeat = 0.55;
    const Tone lead{.wave = Wave::Triangle,
                    .gain = 0.32,
                    .env = {0.04, 0.25, 0.6, 0.3},
                    .vibratoHz = 4.5,
                    .vibratoDepth = 0.15,
                    .lowpass = 2500.0};
    addLine(b, "E5:2 D5:2 C5:2 B4:4 | C5:2 B4:2 G#4:2 A4:5", 0.0, kBeat / 2.0, lead, 0.85, false);
    Tone hollow = lead;
    hollow.wave = Wave::Sine;
    hollow.gain = 0.12;
    hollow.freqEnd = 0.0;
    addLine(b, "E6:2 D6:2 C6:2 B5:4 | C6:2 B5:2 G#5:2 A5:5", 0.0, kBeat / 2.0, hollow, 0.85, false);

    const Tone pad{
        .wave = Wave::Sine, .gain = 0.08, .env = {0.3, 0.3, 0.7, 0.5}, .tremoloHz = 3.0, .tremoloDepth = 0.2};
    struct Chord {
        double at;
        double held;
        const char* notes[3];
    };
    const Chord chords[] = {{0.0, 1.3, {"A3", "C4", "E4"}},
                            {1.65, 1.0, {"E3", "G#3", "B3"}},
                            {2.75, 1.4, {"D3", "F3", "A3"}},
                            {4.4, 0.9, {"A3", "C4", "E4"}}};
    for (const Chord& c : chords) {
        for (const char* note : c.notes) {
            Tone t = pad;
            t.start = c.at;
            t.held = c.held;
            t.freq = noteHz(note);
            addTone(b, t);
        }
    }
    addLine(b, "A2:6 E2:4 | D2:6 A2:4", 0.0, kBeat / 2.0,
            {.wave = Wave::Sine, .gain = 0.3, .env = {0.03, 0.3, 0.6, 0.4}}, 0.9, false);
    return effect("gameover", std::move(b), Role::Jingle);
}

// ---- Loops ----

// C major, 140 bpm, 8 bars (about 13.7 s): C G Am F C G F G.
Sound musicBackground() {
    Loop loop("music-background", 140.0, 8);
    const Tone lead{.wave = Wave::Square,
                    .gain = 0.16,
                    .env = {0.005, 0.08, 0.6, 0.06},
                    .duty = 0.25,
                    .vibratoHz = 5.0,
                    .vibratoDepth = 0.08,
                    .lowpass = 3500.0};
    const std::string_view melody =
        "E5:2 G5:2 C6:4 G5:2 E5:2 G5:4 | D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 |"
        "C5:2 E5:2 A5:4 G5:2 E5:2 C5:4 | F5:2 A5:2 C6:2 A5:2 G5:8 |"
        "E5:2 G5:2 C6:4 D6:2 C6:2 G5:4 | B5:2 A5:2 G5:4 D5:2 G5:2 B5:4 |"
        "A5:2 C6:2 A5:2 F5:2 E5:2 F5:2 A5:4 | G5:4 D5:2 G5:2 B5:2 D6:2 r:4";
    loop.line(melody, lead, 0.8);
    Tone soft = lead;
    soft.wave = Wave::Triangle;
    soft.gain = 0.12;
    soft.vibratoDepth = 0.0;
    loop.line(melody, soft, 0.8);

    const Tone bass{.wave = Wave::Triangle, .gain = 0.4, .env = {0.005, 0.1, 0.7, 0.05}, .lowpass = 1200.0};
    loop.line(
        "C3:3 r:1 G2:3 r:1 C3:3 r:1 G2:2 C4:2 | G2:3 r:1 D3:3 r:1 G2:3 r:1 D3:2 G3:2 |"
        "A2:3 r:1 E3:3 r:1 A2:3 r:1 E3:2 A3:2 | F2:3 r:1 C3:3 r:1 F2:3 r:1 C3:2 F3:2 |"
        "C3:3 r:1 G2:3 r:1 C3:3 r:1 G2:2 C4:2 | G2:3 r:1 D3:3 r:1 G2:3 r:1 D3:2 G3:2 |"
        "F2:3 r:1 C3:3 r:1 F2:3 r:1 C3:2 F3:2 | G2:3 r:1 D3:3 r:1 G2:4 r:4",
        bass, 0.85);

    const std::string_view kickBar = "x.......x.o.....";
    std::string kicks, snares, hats;
    for (int bar = 0; bar < 8; ++bar) {
        kicks += kickBar;
        snares += "....x.......x...";
        hats += "..x...x...x...x.";
    }
    loop.hits(kicks, kick(0.45));
    loop.hits(snares, snare(0.14));
    loop.hits(hats, hat(0.07));
    return loop.finish();
}

// A minor, 70 bpm, 2 bars (about 6.9 s): Am F Dm E.
Sound musicGameover() {
    Loop loop("music-gameover", 70.0, 2);
    const Tone lead{.wave = Wave::Triangle,
                    .gain = 0.3,
                    .env = {0.03, 0.2, 0.6, 0.25},
                    .vibratoHz = 4.5,
                    .vibratoDepth = 0.12,
                    .lowpass = 2500.0};
    loop.line("E5:4 D5:2 C5:2 C5:4 A4:4 | D5:4 A4:2 F4:2 G#4:4 B4:3 r:1", lead, 0.9);

    const Tone pad{
        .wave = Wave::Sine, .gain = 0.09, .env = {0.25, 0.3, 0.7, 0.35}, .tremoloHz = 3.0, .tremoloDepth = 0.2};
    const char* chords[4][3] = {{"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"D3", "F3", "A3"}, {"E3", "G#3", "B3"}};
    for (std::size_t c = 0; c < 4; ++c) {
        for (const char* pitch : chords[c]) loop.note(8 * c, pitch, 6.5, pad);
    }

    const Tone bass{.wave = Wave::Sine, .gain = 0.35, .env = {0.02, 0.3, 0.6, 0.2}};
    loop.line("A2:8 F2:8 | D2:8 E2:8", bass, 0.85);
    loop.hits("x.......x.......|x.......x.......", kick(0.25));
    return loop.finish();
}

// The run's opening layer, played on top of music-background for the first 65 s: the same
// tempo, key, chords and length, with no drums and no bass. A flute-like counter-melody moves
// in long notes under the lead and a glockenspiel answers it off the beat, an octave above.
Sound musicIntro() {
    Loop loop("music-intro", 140.0, 8, Role::MusicLayer);
    const Tone flute{.wave = Wave::Triangle,
                     .gain = 0.3,
                     .env = {0.04, 0.2, 0.7, 0.15},
                     .vibratoHz = 5.0,
                     .vibratoDepth = 0.12,
                     .lowpass = 3000.0};
    loop.line(
        "G4:8 E4:8 | D4:8 G4:8 | A4:8 C5:8 | C5:8 A4:8 |"
        "G4:8 C5:8 | B4:8 D5:8 | C5:8 A4:8 | B4:8 D5:6 r:2",
        flute, 0.92);
    const Tone glock{.wave = Wave::Sine, .gain = 0.16, .env = {0.002, 0.3, 0.0, 0.05}};
    loop.line(
        "r:2 G5:2 r:2 C6:2 r:2 E6:2 r:2 C6:2 | r:2 B5:2 r:2 D6:2 r:2 G6:2 r:2 D6:2 |"
        "r:2 A5:2 r:2 C6:2 r:2 E6:2 r:2 C6:2 | r:2 A5:2 r:2 C6:2 r:2 F6:2 r:2 C6:2 |"
        "r:2 G5:2 r:2 C6:2 r:2 E6:2 r:2 G6:2 | r:2 B5:2 r:2 D6:2 r:2 G6:2 r:2 D6:2 |"
        "r:2 A5:2 r:2 C6:2 r:2 F6:2 r:2 C6:2 | r:2 B5:2 r:2 D6:2 r:2 G6:2 r:2 r:2",
        glock, 1.0);
    Tone shine = glock;
    shine.gain = 0.04;
    loop.line(
        "r:2 G6:2 r:2 C7:2 r:2 E7:2 r:2 C7:2 | r:2 B6:2 r:2 D7:2 r:2 G7:2 r:2 D7:2 |"
        "r:2 A6:2 r:2 C7:2 r:2 E7:2 r:2 C7:2 | r:2 A6:2 r:2 C7:2 r:2 F7:2 r:2 C7:2 |"
        "r:2 G6:2 r:2 C7:2 r:2 E7:2 r:2 G7:2 | r:2 B6:2 r:2 D7:2 r:2 G7:2 r:2 D7:2 |"
        "r:2 A6:2 r:2 C7:2 r:2 F7:2 r:2 C7:2 | r:2 B6:2 r:2 D7:2 r:2 G7:2 r:2 r:2",
        shine, 1.0);
    return loop.finish();
}

// The menus' tune: a music box over a soft pad and a round bass, no drums; F major, 100 bpm,
// 8 bars (about 19 s): F Dm Bb C F Am Bb C, its last bar leaning back into the first.
Sound musicMenu() {
    Loop loop("music-menu", 100.0, 8);
    const Tone box{.wave = Wave::Sine, .gain = 0.3, .env = {0.003, 0.55, 0.0, 0.12}};
    const std::string_view melody =
        "A5:4 C6:2 A5:2 G5:4 F5:4 | D5:4 F5:2 A5:2 G5:6 r:2 | F5:2 G5:2 A5:2 Bb5:2 A5:4 F5:4 |"
        "G5:6 E5:2 C5:8 | A5:4 C6:2 A5:2 D6:4 C6:4 | A5:2 G5:2 E5:2 C5:2 E5:4 A5:4 |"
        "Bb5:4 A5:2 G5:2 F5:4 D5:4 | E5:4 G5:4 F5:8";
    loop.line(melody, box, 1.0);
    Tone shine = box;
    shine.gain = 0.05;
    shine.env = {0.002, 0.25, 0.0, 0.05};
    loop.line(
        "A6:4 C7:2 A6:2 G6:4 F6:4 | D6:4 F6:2 A6:2 G6:6 r:2 | F6:2 G6:2 A6:2 Bb6:2 A6:4 F6:4 |"
        "G6:6 E6:2 C6:8 | A6:4 C7:2 A6:2 D7:4 C7:4 | A6:2 G6:2 E6:2 C6:2 E6:4 A6:4 |"
        "Bb6:4 A6:2 G6:2 F6:4 D6:4 | E6:4 G6:4 F6:8",
        shine, 1.0);

    const Tone pad{.wave = Wave::Triangle,
                   .gain = 0.06,
                   .env = {0.5, 0.3, 0.7, 0.6},
                   .tremoloHz = 2.5,
                   .tremoloDepth = 0.15,
                   .lowpass = 1400.0};
    const char* chords[8][3] = {{"F3", "A3", "C4"}, {"D3", "F3", "A3"}, {"D3", "F3", "Bb3"}, {"E3", "G3", "C4"},
                                {"F3", "A3", "C4"}, {"E3", "A3", "C4"}, {"D3", "F3", "Bb3"}, {"E3", "G3", "C4"}};
    for (std::size_t c = 0; c < 8; ++c) {
        for (const char* pitch : chords[c]) loop.note(16 * c, pitch, 14.0, pad);
    }
    const Tone bass{.wave = Wave::Sine, .gain = 0.22, .env = {0.01, 0.4, 0.5, 0.2}};
    loop.line("F2:8 C3:8 | D2:8 A2:8 | Bb1:8 F2:8 | C2:8 G2:8 | F2:8 C3:8 | A1:8 E2:8 | Bb1:8 F2:8 | C2:8 G2:8", bass,
              0.9);
    return loop.finish();
}

// The hollow rumble of running through a tunnel, 90 bpm, 1 bar (about 2.7 s). Every layer is
// made of overlapping swells, one every 4 steps, that wrap around the loop, so the rumble never
// dips at the seam. Each swell fades in over 4 steps, holds for 4 and fades out over 4, so three
// always overlap and the level hardly moves (two would pulse, dipping between swells). The
// drone swells hold whole cycles per 4 steps, so they add up in phase.
Sound tunnel() {
    Loop loop("tunnel", 90.0, 1);
    const double step = loop.step();
    const Envelope swell{.attack = 4 * step, .decay = 0.0, .sustain = 1.0, .release = 4 * step};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto seed = static_cast<std::uint32_t>(41 + i);
        loop.tone(4 * i, {.wave = Wave::Noise,
                          .held = 8 * step,
                          .freq = kSampleRate,
                          .gain = 0.6,
                          .env = swell,
                          .lowpass = 160.0,
                          .seed = seed});
        loop.tone(4 * i, {.wave = Wave::Noise,
                          .held = 8 * step,
                          .freq = kSampleRate,
                          .gain = 0.17,
                          .env = swell,
                          .tremoloHz = 0.75 * static_cast<double>(i + 1),
                          .tremoloDepth = 0.5,
                          .lowpass = 700.0,
                          .highpass = 250.0,
                          .seed = seed + 100u});
        loop.tone(4 * i, {.wave = Wave::Sine, .held = 8 * step, .freq = 54.0, .gain = 0.11, .env = swell});
        loop.tone(
            4 * i,
            {.wave = Wave::Triangle, .held = 8 * step, .freq = 81.0, .gain = 0.04, .env = swell, .lowpass = 400.0});
    }
    return loop.finish();
}

// A quiet street, 60 bpm, 2 bars (8 s): the hum of distant traffic, a car passing far off now
// and then, and birds. As in the tunnel, the hum is overlapping swells that wrap around the
// loop, so it never dips at the seam (each fades in over 1 s, holds 2 s and fades out over 1 s,
// so four always overlap); no bird sings across it.
Sound ambience() {
    Loop loop("ambience", 60.0, 2, Role::Ambience);
    const double step = loop.step();
    const Envelope swell{.attack = 4 * step, .decay = 0.0, .sustain = 1.0, .release = 4 * step};
    for (std::size_t i = 0; i < 8; ++i) {
        const auto seed = static_cast<std::uint32_t>(83 + i);
        loop.tone(4 * i, {.wave = Wave::Noise,
                          .held = 12 * step,
                          .freq = kSampleRate,
                          .gain = 0.5,
                          .env = swell,
                          .lowpass = 220.0,
                          .highpass = 40.0,
                          .seed = seed});
        loop.tone(4 * i, {.wave = Wave::Noise,
                          .held = 12 * step,
                          .freq = kSampleRate,
                          .gain = 0.07,
                          .env = swell,
                          .lowpass = 1200.0,
                          .highpass = 350.0,
                          .seed = seed + 100u});
    }
    // A car going by in the distance: a slow swell of mid noise across a bar.
    loop.tone(6, {.wave = Wave::Noise,
                  .held = 1.2,
                  .freq = kSampleRate,
                  .gain = 0.35,
                  .env = {1.6, 0.0, 1.0, 1.6},
                  .lowpass = 900.0,
                  .highpass = 150.0,
                  .seed = 97u});
    // Birds: quick rising and falling chirps, in little groups.
    struct Chirp {
        std::size_t atStep;
        double offset;
        double hz;
        double up;
    };
    const Chirp chirps[] = {{3, 0.0, 3400.0, 1.35},   {3, 0.12, 3600.0, 1.3},  {3, 0.24, 3300.0, 1.4},
                            {11, 0.05, 4200.0, 0.75}, {11, 0.2, 4100.0, 0.75}, {18, 0.0, 2900.0, 1.5},
                            {18, 0.16, 3100.0, 1.45}, {18, 0.32, 2950.0, 1.5}, {18, 0.48, 3150.0, 1.4},
                            {25, 0.1, 4500.0, 0.8},   {25, 0.22, 3800.0, 1.2}};
    for (const Chirp& c : chirps) {
        loop.tone(c.atStep, {.wave = Wave::Sine,
                             .start = c.offset,
                             .held = 0.05,
                             .freq = c.hz,
                             .freqEnd = c.hz * c.up,
                             .gain = 0.08,
                             .env = {0.008, 0.02, 0.7, 0.025},
                             .vibratoHz = 30.0,
                             .vibratoDepth = 0.6});
    }
    return loop.finish();
}

}  // namespace

double peakDbOf(Role role) {
    switch (role) {
        case Role::Effect: return -8.0;
        case Role::Soft: return -16.0;
        case Role::Jingle: return -12.0;
        case Role::Music: return -20.0;
        case Role::MusicLayer: return -27.0;
        case Role::Ambience: return -25.0;
    }
    return -8.0;
}

std::vector<Sound> renderSounds() {
    std::vector<Sound> sounds;
    for (auto render :
         {jump,       slide,           click,         coin,      heal,       hit,      shield,         star,
          skeleton,   rattle,          success,       failure,   enemydeath, signspin, musicHighscore, gameover,
          musicIntro, musicBackground, musicGameover, musicMenu, tunnel,     ambience}) {
        sounds.push_back(render());
    }
    return sounds;
}

}  // namespace wrsynth
