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

// Effects start and end in silence: the inaudible tail (60 dB below the peak) is cut, and a
// short fade at each end keeps them free of clicks.
Sound effect(std::string name, Buffer samples) {
    const double quiet = peakOf(samples) * 0.001;
    std::size_t end = samples.size();
    while (end > 0 && std::abs(static_cast<double>(samples[end - 1])) <= quiet) --end;
    samples.resize(std::min(samples.size(), end + samplesFor(0.005)));
    fade(samples, 0.002, 0.015);
    normalize(samples);
    return {std::move(name), std::move(samples), 0};
}

// A loop of whole 4/4 bars in sixteenth-note steps. Every voice is mixed around the loop, so
// the last sample leads straight into the first.
class Loop {
public:
    Loop(std::string name, double bpm, std::size_t bars) : name_(std::move(name)), bars_(bars) {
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
    // Any tone at `atStep`, as it is.
    void tone(std::size_t atStep, Tone t) {
        t.start = static_cast<double>(atStep) * step_;
        addTone(out_, t, true);
    }

    Sound finish() {
        normalize(out_);
        return {std::move(name_), std::move(out_), stepSamples_ * kStepsPerBar};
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
    std::size_t stepSamples_ = 0;
    double step_ = 0.0;
    Buffer out_;
};

// ---- Drums shared by the loops ----

Tone kick(double gain) {
    Tone t{.wave = Wave::Sine, .held = 0.14, .freq = 150.0, .freqEnd = 45.0, .gain = gain,
           .env = {0.002, 0.14, 0.0, 0.01}};
    return t;
}

Tone snare(double gain) {
    return {.wave = Wave::Noise, .held = 0.11, .freq = kSampleRate, .gain = gain,
            .env = {0.001, 0.11, 0.0, 0.01}, .lowpass = 7000.0, .highpass = 900.0, .seed = 7u};
}

Tone hat(double gain) {
    return {.wave = Wave::Noise, .held = 0.035, .freq = kSampleRate, .gain = gain,
            .env = {0.001, 0.035, 0.0, 0.005}, .highpass = 6500.0, .seed = 11u};
}

// ---- Effects ----

Sound jump() {
    Buffer b = silence(0.22);
    const Tone body{.wave = Wave::Square, .held = 0.12, .freq = 392.0, .freqEnd = 1046.5, .gain = 0.3,
                    .env = {0.004, 0.06, 0.6, 0.08}, .duty = 0.25, .lowpass = 5000.0};
    Tone round = body;
    round.wave = Wave::Sine;
    round.gain = 0.45;
    addTone(b, body);
    addTone(b, round);
    return effect("jump", std::move(b));
}

Sound click() {
    Buffer b = silence(0.06);
    addTone(b, {.wave = Wave::Sine, .held = 0.004, .freq = 1800.0, .freqEnd = 1200.0, .gain = 0.6,
                .env = {0.0005, 0.025, 0.0, 0.02}});
    addTone(b, {.wave = Wave::Noise, .held = 0.004, .freq = kSampleRate, .gain = 0.25,
                .env = {0.0003, 0.008, 0.0, 0.004}, .highpass = 3000.0, .seed = 3u});
    return effect("click", std::move(b));
}

Sound coin() {
    Buffer b = silence(0.5);
    const Tone first{.wave = Wave::Square, .start = 0.0, .held = 0.07, .freq = noteHz("B5"), .gain = 0.22,
                     .env = {0.002, 0.02, 0.8, 0.015}, .lowpass = 7000.0};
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

Sound heal() {
    Buffer b = silence(0.85);
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        Tone t{.wave = Wave::Triangle, .start = 0.08 * i, .held = i == 3 ? 0.35 : 0.28, .freq = noteHz(notes[i]),
               .gain = 0.3, .env = {0.02, 0.2, 0.5, 0.2}, .vibratoHz = 5.5, .vibratoDepth = i == 3 ? 0.15 : 0.0,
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
    addTone(b, {.wave = Wave::Sine, .held = 0.18, .freq = 180.0, .freqEnd = 45.0, .gain = 0.8,
                .env = {0.002, 0.17, 0.0, 0.02}});
    addTone(b, {.wave = Wave::Triangle, .held = 0.12, .freq = 95.0, .freqEnd = 40.0, .gain = 0.3,
                .env = {0.002, 0.12, 0.0, 0.02}});
    addTone(b, {.wave = Wave::Noise, .held = 0.09, .freq = kSampleRate, .gain = 0.4,
                .env = {0.001, 0.09, 0.0, 0.01}, .lowpass = 2500.0, .seed = 5u});
    return effect("hit", std::move(b));
}

Sound shield() {
    Buffer b = silence(0.9);
    const char* notes[] = {"E5", "B5", "E6", "G#6"};
    for (int i = 0; i < 4; ++i) {
        const double hz = noteHz(notes[i]);
        addTone(b, {.wave = Wave::Triangle, .start = 0.03 * i, .held = 0.45, .freq = hz, .freqEnd = hz * 1.12,
                    .gain = 0.18, .env = {0.08, 0.1, 0.7, 0.3}, .vibratoHz = 8.0, .vibratoDepth = 0.25,
                    .tremoloHz = 11.0 + i, .tremoloDepth = 0.5, .lowpass = 6000.0});
    }
    return effect("shield", std::move(b));
}

Sound star() {
    Buffer b = silence(0.9);
    addTone(b, {.wave = Wave::Sine, .held = 0.45, .freq = 2400.0, .freqEnd = 800.0, .gain = 0.45,
                .env = {0.01, 0.1, 0.8, 0.15}, .vibratoHz = 7.0, .vibratoDepth = 0.3});
    const double sparkles[] = {3520.0, 4186.0, 3136.0, 4699.0, 3951.0, 5274.0, 4186.0};
    for (int i = 0; i < 7; ++i) {
        addTone(b, {.wave = Wave::Sine, .start = 0.05 + 0.09 * i, .held = 0.01, .freq = sparkles[i],
                    .gain = 0.16 * (1.0 - i / 10.0), .env = {0.003, 0.07, 0.0, 0.01}});
    }
    return effect("star", std::move(b));
}

Sound skeleton() {
    Buffer b = silence(0.55);
    const double times[] = {0.0, 0.045, 0.085, 0.14, 0.18, 0.225, 0.28, 0.315, 0.37, 0.42};
    const double pitches[] = {900.0, 1250.0, 1050.0, 1400.0, 950.0, 1300.0, 1100.0, 1500.0, 1000.0, 1200.0};
    for (std::size_t i = 0; i < std::size(times); ++i) {
        const double loudness = 1.0 - 0.06 * static_cast<double>(i);
        const double hz = pitches[i];
        addTone(b, {.wave = Wave::Triangle, .start = times[i], .held = 0.025, .freq = hz, .freqEnd = hz * 0.8,
                    .gain = 0.5 * loudness, .env = {0.0005, 0.025, 0.0, 0.005}, .lowpass = 5000.0});
        addTone(b, {.wave = Wave::Square, .start = times[i], .held = 0.008, .freq = hz * 2.3, .gain = 0.08 * loudness,
                    .env = {0.0005, 0.008, 0.0, 0.003}, .lowpass = 6000.0});
        addTone(b, {.wave = Wave::Noise, .start = times[i], .held = 0.012, .freq = kSampleRate,
                    .gain = 0.25 * loudness, .env = {0.0005, 0.012, 0.0, 0.003}, .lowpass = 5000.0,
                    .highpass = 1500.0, .seed = static_cast<std::uint32_t>(17 + i)});
    }
    return effect("skeleton", std::move(b));
}

Sound success() {
    Buffer b = silence(0.8);
    const char* notes[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        Tone lead{.wave = Wave::Square, .start = 0.11 * i, .held = last ? 0.35 : 0.09, .freq = noteHz(notes[i]),
                  .gain = 0.22, .env = {0.005, 0.08, 0.7, 0.12}, .vibratoHz = 5.5,
                  .vibratoDepth = last ? 0.2 : 0.0, .lowpass = 4000.0};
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
    const Tone first{.wave = Wave::Saw, .start = 0.0, .held = 0.2, .freq = noteHz("G3"), .gain = 0.3,
                     .env = {0.01, 0.1, 0.8, 0.05}, .lowpass = 1800.0};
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
    addTone(b, {.wave = Wave::Sine, .held = 0.05, .freq = 520.0, .freqEnd = 140.0, .gain = 0.6,
                .env = {0.001, 0.05, 0.0, 0.02}});
    addTone(b, {.wave = Wave::Noise, .held = 0.12, .freq = kSampleRate, .gain = 0.5,
                .env = {0.004, 0.1, 0.3, 0.2}, .lowpass = 1600.0, .highpass = 200.0, .seed = 29u});
    addTone(b, {.wave = Wave::Noise, .held = 0.05, .freq = kSampleRate, .gain = 0.15,
                .env = {0.002, 0.05, 0.0, 0.05}, .highpass = 4000.0, .seed = 31u});
    addTone(b, {.wave = Wave::Triangle, .start = 0.04, .held = 0.18, .freq = 1300.0, .freqEnd = 380.0, .gain = 0.22,
                .env = {0.01, 0.08, 0.6, 0.1}, .vibratoHz = 14.0, .vibratoDepth = 0.4, .lowpass = 5000.0});
    return effect("enemydeath", std::move(b));
}

// A sheet of metal set spinning: a struck, inharmonic ring that wobbles in pitch and level.
Sound signspin() {
    Buffer b = silence(0.95);
    addTone(b, {.wave = Wave::Noise, .held = 0.01, .freq = kSampleRate, .gain = 0.35,
                .env = {0.0005, 0.01, 0.0, 0.02}, .highpass = 2500.0, .seed = 37u});
    const double partials[] = {1.0, 2.76, 5.40};
    const double gains[] = {0.4, 0.22, 0.1};
    for (int i = 0; i < 3; ++i) {
        const double hz = 330.0 * partials[i];
        addTone(b, {.wave = i == 0 ? Wave::Triangle : Wave::Sine, .held = 0.02, .freq = hz, .freqEnd = hz * 0.85,
                    .gain = gains[i], .env = {0.001, 0.02, 1.0, 0.8}, .vibratoHz = 6.0 + i, .vibratoDepth = 0.9,
                    .tremoloHz = 7.5, .tremoloDepth = 0.6, .lowpass = 6000.0});
    }
    return effect("signspin", std::move(b));
}

// ---- Music loops ----

// C major, 140 bpm, 8 bars (about 13.7 s): C G Am F C G F G.
Sound musicBackground() {
    Loop loop("music-background", 140.0, 8);
    const Tone lead{.wave = Wave::Square, .gain = 0.16, .env = {0.005, 0.08, 0.6, 0.06}, .duty = 0.25,
                    .vibratoHz = 5.0, .vibratoDepth = 0.08, .lowpass = 3500.0};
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
    loop.line("C3:3 r:1 G2:3 r:1 C3:3 r:1 G2:2 C4:2 | G2:3 r:1 D3:3 r:1 G2:3 r:1 D3:2 G3:2 |"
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
    const Tone lead{.wave = Wave::Triangle, .gain = 0.3, .env = {0.03, 0.2, 0.6, 0.25}, .vibratoHz = 4.5,
                    .vibratoDepth = 0.12, .lowpass = 2500.0};
    loop.line("E5:4 D5:2 C5:2 C5:4 A4:4 | D5:4 A4:2 F4:2 G#4:4 B4:3 r:1", lead, 0.9);

    const Tone pad{.wave = Wave::Sine, .gain = 0.09, .env = {0.25, 0.3, 0.7, 0.35}, .tremoloHz = 3.0,
                   .tremoloDepth = 0.2};
    const char* chords[4][3] = {{"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"D3", "F3", "A3"}, {"E3", "G#3", "B3"}};
    for (std::size_t c = 0; c < 4; ++c) {
        for (const char* pitch : chords[c]) loop.note(8 * c, pitch, 6.5, pad);
    }

    const Tone bass{.wave = Wave::Sine, .gain = 0.35, .env = {0.02, 0.3, 0.6, 0.2}};
    loop.line("A2:8 F2:8 | D2:8 E2:8", bass, 0.85);
    loop.hits("x.......x.......|x.......x.......", kick(0.25));
    return loop.finish();
}

// C major, 126 bpm, 4 bars (about 7.6 s): C F G C, brass lead over chord stabs and a roll.
Sound musicHighscore() {
    Loop loop("music-highscore", 126.0, 4);
    const Tone brass{.wave = Wave::Saw, .gain = 0.17, .env = {0.02, 0.1, 0.75, 0.08}, .vibratoHz = 5.5,
                     .vibratoDepth = 0.1, .lowpass = 3000.0};
    const std::string_view melody =
        "G4:2 C5:2 E5:2 G5:6 E5:2 G5:2 | A5:6 G5:2 F5:2 E5:2 F5:4 |"
        "G5:2 F5:2 E5:2 D5:2 G5:4 B5:4 | C6:8 E5:2 G5:2 C6:2 r:2";
    loop.line(melody, brass, 0.85);
    Tone reed = brass;
    reed.wave = Wave::Square;
    reed.gain = 0.1;
    reed.lowpass = 2500.0;
    loop.line(melody, reed, 0.85);

    const Tone stab{.wave = Wave::Saw, .gain = 0.07, .env = {0.01, 0.15, 0.5, 0.1}, .lowpass = 2000.0};
    loop.line("E4:8 E4:8 | F4:8 F4:8 | D4:8 D4:8 | E4:8 E4:8", stab, 0.6);
    loop.line("G4:8 G4:8 | A4:8 A4:8 | G4:8 G4:8 | G4:8 G4:8", stab, 0.6);
    loop.line("C5:8 C5:8 | C5:8 C5:8 | B4:8 B4:8 | C5:8 C5:8", stab, 0.6);

    const Tone bass{.wave = Wave::Triangle, .gain = 0.4, .env = {0.005, 0.1, 0.7, 0.05}, .lowpass = 1200.0};
    loop.line("C3:4 C3:4 G2:4 C3:4 | F2:4 F2:4 C3:4 F2:4 | G2:4 G2:4 D3:4 G2:4 | C3:4 G2:4 C3:4 r:4",
              bass, 0.8);

    loop.hits("x...x...x...x...|x...x...x...x...|x...x...x...x...|x...x...x...x...", kick(0.4));
    loop.hits("....x.......x...|....x.......x...|....x.......x...|....x.......xoxx", snare(0.16));
    loop.tone(0, {.wave = Wave::Noise, .held = 0.002, .freq = kSampleRate, .gain = 0.12,
                  .env = {0.002, 0.0, 1.0, 0.9}, .highpass = 4000.0, .seed = 23u});
    return loop.finish();
}

// The hollow rumble of running through a tunnel, 90 bpm, 1 bar (about 2.7 s). Every layer is
// made of overlapping swells, one every 4 steps, that wrap around the loop, so the rumble never
// dips at the seam. The drone swells hold whole cycles per 4 steps, so they add up in phase.
Sound tunnel() {
    Loop loop("tunnel", 90.0, 1);
    const double step = 15.0 / 90.0;
    const Envelope swell{.attack = 4 * step, .decay = 0.0, .sustain = 1.0, .release = 4 * step};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto seed = static_cast<std::uint32_t>(41 + i);
        loop.tone(4 * i, {.wave = Wave::Noise, .held = 4 * step, .freq = kSampleRate, .gain = 0.9, .env = swell,
                          .lowpass = 160.0, .seed = seed});
        loop.tone(4 * i, {.wave = Wave::Noise, .held = 4 * step, .freq = kSampleRate, .gain = 0.25, .env = swell,
                          .tremoloHz = 0.75 * static_cast<double>(i + 1), .tremoloDepth = 0.5, .lowpass = 700.0,
                          .highpass = 250.0, .seed = seed + 100u});
        loop.tone(4 * i, {.wave = Wave::Sine, .held = 4 * step, .freq = 54.0, .gain = 0.22, .env = swell});
        loop.tone(4 * i, {.wave = Wave::Triangle, .held = 4 * step, .freq = 81.0, .gain = 0.08, .env = swell,
                          .lowpass = 400.0});
    }
    return loop.finish();
}

}  // namespace

std::vector<Sound> renderSounds() {
    std::vector<Sound> sounds;
    for (auto render : {jump, click, coin, heal, hit, shield, star, skeleton, success, failure, enemydeath,
                        signspin, musicBackground, musicGameover, musicHighscore, tunnel}) {
        sounds.push_back(render());
    }
    return sounds;
}

}  // namespace wrsynth
