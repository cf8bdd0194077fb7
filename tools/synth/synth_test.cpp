// Checks of the sound generator: WAV encoding, envelopes, note names, note lines, loop
// wrapping, and the level, length, ends and loop seams of every sound the game gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sounds.hpp"
#include "synth.hpp"
#include "wav.hpp"

namespace wrsynth {
namespace {

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

TEST(Wav, HeaderDescribesMono16BitPcm) {
    const std::vector<std::uint8_t> b = encodeWav(std::vector<float>(3, 0.0f), 44100);
    ASSERT_EQ(b.size(), 44u + 6u);
    EXPECT_EQ(tag(b, 0), "RIFF");
    EXPECT_EQ(read32(b, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(read32(b, 16), 16u);
    EXPECT_EQ(read16(b, 20), 1u);  // PCM
    EXPECT_EQ(read16(b, 22), 1u);  // mono
    EXPECT_EQ(read32(b, 24), 44100u);
    EXPECT_EQ(read32(b, 28), 44100u * 2);  // bytes per second
    EXPECT_EQ(read16(b, 32), 2u);          // block align
    EXPECT_EQ(read16(b, 34), 16u);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(read32(b, 40), 6u);
}

TEST(Wav, SamplesRoundAndClampLittleEndian) {
    struct Case {
        float in;
        std::int16_t out;
    };
    const Case cases[] = {{0.0f, 0},       {1.0f, 32767}, {-1.0f, -32767}, {2.0f, 32767},
                          {-2.0f, -32768}, {0.5f, 16384}, {-0.25f, -8192}, {1.0f / 32767.0f, 1}};
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const std::vector<std::uint8_t> b = encodeWav(in, 44100);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(static_cast<std::int16_t>(read16(b, 44 + 2 * i)), cases[i].out) << "sample " << cases[i].in;
    }
}

TEST(Envelope, FollowsAttackDecaySustainRelease) {
    const Envelope env{.attack = 0.1, .decay = 0.2, .sustain = 0.5, .release = 0.4};
    struct Case {
        double t;
        double held;
        double level;
    };
    const Case cases[] = {
        {0.0, 1.0, 0.0},
        {0.05, 1.0, 0.5},
        {0.1, 1.0, 1.0},
        {0.2, 1.0, 0.625},
        {0.3, 1.0, 0.5},
        {0.9, 1.0, 0.5},
        {1.2, 1.0, 0.125},
        {1.4, 1.0, 0.0},
        {2.0, 1.0, 0.0},
        // Let go during the attack: the release falls from the level reached, not from the top.
        {0.05, 0.05, 0.5},
        {0.25, 0.05, 0.125},
        {0.45, 0.05, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(envelopeAt(env, c.t, c.held), c.level, 1e-9) << "t=" << c.t << " held=" << c.held;
    }
}

TEST(Notes, NamesGiveEqualTemperedPitches) {
    struct Case {
        const char* name;
        double hz;
    };
    const Case cases[] = {{"A4", 440.0},     {"A5", 880.0},     {"A2", 110.0},     {"C4", 261.6256},
                          {"C#5", 554.3653}, {"Db5", 554.3653}, {"Bb3", 233.0819}, {"G#6", 1661.2188}};
    for (const Case& c : cases) EXPECT_NEAR(noteHz(c.name), c.hz, 1e-3) << c.name;
}

TEST(Notes, BadNamesAreRejected) {
    for (const char* name : {"", "A", "H4", "a4", "C#", "C##4", "C45", "r"}) {
        EXPECT_THROW(noteHz(name), std::invalid_argument) << '"' << name << '"';
    }
}

std::size_t firstSound(const Buffer& b) {
    return static_cast<std::size_t>(std::find_if(b.begin(), b.end(), [](float s) { return std::abs(s) > 1e-6f; }) -
                                    b.begin());
}

TEST(Lines, NotesStartOnTheirStepsAndLengthsAddUp) {
    const Tone plain{.wave = Wave::Sine, .gain = 0.5, .env = {0.001, 0.0, 1.0, 0.001}};
    const double step = 0.1;
    struct Case {
        const char* notes;
        std::size_t steps;
        std::size_t firstStep;
    };
    const Case cases[] = {{"A4:2 r:1 B4:1", 4, 0}, {"r:3 | C5:1", 4, 3}, {"r:2 r:2 E4:4", 8, 4}};
    for (const Case& c : cases) {
        Buffer b = silence(1.0);
        EXPECT_EQ(addLine(b, c.notes, 0.0, step, plain, 0.9, false), c.steps) << c.notes;
        // The first sample of a sine note is zero; the second is not.
        EXPECT_EQ(firstSound(b), samplesFor(static_cast<double>(c.firstStep) * step) + 1) << c.notes;
    }
}

TEST(Lines, BadTokensAreRejected) {
    const Tone plain{};
    for (const char* notes : {"A4", "A4:", "A4:x", "A4:-1", "X9:2"}) {
        Buffer b = silence(0.5);
        EXPECT_THROW(addLine(b, notes, 0.0, 0.1, plain, 0.9, false), std::invalid_argument) << notes;
    }
    Buffer b = silence(0.5);
    EXPECT_THROW(addHits(b, "x..?", 0.0, 0.1, plain, false), std::invalid_argument);
    EXPECT_EQ(addHits(b, "x.o.|x...", 0.0, 0.01, plain, false), 8u);
}

TEST(Loops, WrappedToneEqualsTheUnwrappedOneFoldedBack) {
    // A note that starts near the end of a loop rings on into the loop's beginning.
    const Tone tone{.wave = Wave::Triangle,
                    .start = 0.08,
                    .held = 0.05,
                    .freq = 330.0,
                    .freqEnd = 500.0,
                    .gain = 0.5,
                    .env = {0.01, 0.02, 0.6, 0.03},
                    .vibratoHz = 6.0,
                    .vibratoDepth = 0.2,
                    .lowpass = 3000.0};
    Buffer wrapped = silence(0.1);
    addTone(wrapped, tone, true);
    Buffer open = silence(0.2);
    addTone(open, tone, false);
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        ASSERT_FLOAT_EQ(wrapped[i], open[i] + open[i + wrapped.size()]) << "sample " << i;
    }
    Buffer cut = silence(0.1);
    addTone(cut, tone, false);
    EXPECT_EQ(firstSound(cut), samplesFor(0.08) + 1);  // without wrapping, nothing lands before the start
}

TEST(Levels, FadeAndNormalize) {
    Buffer b(1000, 0.25f);
    b[500] = -0.5f;
    fade(b, 0.001, 0.002);
    EXPECT_EQ(b.front(), 0.0f);
    EXPECT_EQ(b.back(), 0.0f);
    EXPECT_FLOAT_EQ(b[500], -0.5f);
    normalize(b, -6.0);
    EXPECT_NEAR(peakOf(b), std::pow(10.0, -6.0 / 20.0), 1e-6);
    EXPECT_LT(b[500], 0.0f);
}

// ---- The game's sounds ----

class GameSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sounds_ = new std::vector<Sound>(renderSounds()); }
    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }
    static const std::vector<Sound>& sounds() { return *sounds_; }

private:
    static std::vector<Sound>* sounds_;
};
std::vector<Sound>* GameSounds::sounds_ = nullptr;

const Sound& soundNamed(const std::vector<Sound>& sounds, const std::string& name) {
    const auto it = std::find_if(sounds.begin(), sounds.end(), [&name](const Sound& s) { return s.name == name; });
    if (it == sounds.end()) throw std::out_of_range("no sound " + name);
    return *it;
}

TEST_F(GameSounds, TheGameFindsEveryClipByName) {
    const std::set<std::string> expected = {
        "jump",           "slide",      "click",           "coin",     "heal",        "hit",
        "shield",         "star",       "skeleton",        "rattle",   "success",     "failure",
        "enemydeath",     "signspin",   "music-highscore", "gameover", "music-intro", "music-background",
        "music-gameover", "music-menu", "tunnel",          "ambience"};
    std::set<std::string> names;
    for (const Sound& s : sounds()) EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
    EXPECT_EQ(names, expected);
}

TEST_F(GameSounds, PeakAtTheirRolesLevelWithoutClippingOrOffset) {
    for (const Sound& s : sounds()) {
        ASSERT_FALSE(s.samples.empty()) << s.name;
        const double peakDb = 20.0 * std::log10(peakOf(s.samples));
        EXPECT_NEAR(peakDb, peakDbOf(s.role), 0.05) << s.name;
        double sum = 0.0;
        for (float v : s.samples) sum += static_cast<double>(v);
        EXPECT_LT(std::abs(sum / static_cast<double>(s.samples.size())), 0.01) << s.name << " has a DC offset";
        // Not one sample of the written file sits at full scale: nothing is clipped.
        const std::vector<std::uint8_t> wav = encodeWav(s.samples, kSampleRate);
        std::size_t clipped = 0;
        for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
            const auto v = static_cast<std::int16_t>(read16(wav, at));
            if (v >= 32767 || v <= -32767) ++clipped;
        }
        EXPECT_EQ(clipped, 0u) << s.name;
    }
}

TEST_F(GameSounds, MusicStaysWellBelowTheEffects) {
    double effects = 0.0;
    for (const Sound& s : sounds()) {
        if (s.role == Role::Effect) effects = std::max(effects, peakOf(s.samples));
    }
    ASSERT_GT(effects, 0.0);
    const auto dbBelowEffects = [effects](double peak) { return 20.0 * std::log10(effects / peak); };
    for (const Sound& s : sounds()) {
        const double below = dbBelowEffects(peakOf(s.samples));
        switch (s.role) {
            case Role::Effect: break;
            case Role::Soft: EXPECT_GE(below, 6.0) << s.name; break;
            case Role::Jingle: EXPECT_GE(below, 4.0) << s.name; break;
            case Role::Music:
            case Role::MusicLayer: EXPECT_GE(below, 11.5) << s.name; break;
            case Role::Ambience: EXPECT_GE(below, 16.0) << s.name; break;
        }
    }
    // The first 65 s of a run play the intro on top of the main loop: the two together must
    // still leave the effects on top. They start together and are as long, so they stay in step.
    const Buffer& main = soundNamed(sounds(), "music-background").samples;
    const Buffer& intro = soundNamed(sounds(), "music-intro").samples;
    ASSERT_EQ(intro.size(), main.size());
    EXPECT_EQ(soundNamed(sounds(), "music-intro").barSamples, soundNamed(sounds(), "music-background").barSamples);
    double together = 0.0;
    for (std::size_t i = 0; i < main.size(); ++i) {
        together = std::max(together, std::abs(static_cast<double>(main[i]) + static_cast<double>(intro[i])));
    }
    EXPECT_GE(dbBelowEffects(together), 10.0);
}

double rms(const Buffer& b, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = static_cast<double>(b[(from + i) % b.size()]);
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

TEST_F(GameSounds, OneShotsFitTheTimeTheirCueIsHeardAndStartAndEndInSilence) {
    // The game hides a cue's sound object after a fixed time; a sound longer than that is cut
    // off mid-note. The lower bounds keep the long cues filled rather than mostly silent.
    struct Window {
        const char* name;
        double minSeconds;
        double maxSeconds;
    };
    const Window windows[] = {
        {"jump", 0.1, 0.2},       {"slide", 0.2, 0.45},   {"click", 0.02, 0.1},          {"coin", 0.2, 1.0},
        {"heal", 0.4, 1.0},       {"hit", 0.1, 0.4},      {"shield", 1.0, 1.5},          {"star", 3.5, 4.7},
        {"skeleton", 1.0, 5.0},   {"rattle", 0.5, 1.5},   {"success", 0.3, 1.0},         {"failure", 0.3, 1.0},
        {"enemydeath", 0.2, 0.6}, {"signspin", 0.3, 1.0}, {"music-highscore", 1.0, 1.3}, {"gameover", 4.5, 6.0},
    };
    for (const Sound& s : sounds()) {
        if (s.barSamples != 0) continue;
        const auto w =
            std::find_if(std::begin(windows), std::end(windows), [&s](const Window& c) { return s.name == c.name; });
        ASSERT_NE(w, std::end(windows)) << s.name << " has no cue window";
        const double seconds = static_cast<double>(s.samples.size()) / kSampleRate;
        EXPECT_GE(seconds, w->minSeconds) << s.name;
        EXPECT_LE(seconds, w->maxSeconds) << s.name;
        EXPECT_EQ(s.samples.front(), 0.0f) << s.name;
        EXPECT_EQ(s.samples.back(), 0.0f) << s.name;
        // Sound begins at once: a game effect must not lag behind its event.
        EXPECT_LT(firstSound(s.samples), samplesFor(0.005)) << s.name;
        // ...and has died away by its end, rather than being cut off by a buffer too short
        // for its notes (the closing fade would turn that into a thump).
        if (seconds >= 0.1) {
            const std::size_t tail = samplesFor(0.02);
            EXPECT_LT(rms(s.samples, s.samples.size() - tail, tail), 0.1 * peakOf(s.samples)) << s.name;
        }
    }
}

TEST_F(GameSounds, LoopsAreWholeBarsAndJoinSmoothly) {
    // Music loops rest at their seam; the rumble and the street go on through it at their level.
    struct Case {
        const char* name;
        double minSeconds;
        double maxSeconds;
        bool steady;
    };
    const Case cases[] = {
        {"music-background", 8.0, 16.0, false}, {"music-intro", 8.0, 16.0, false}, {"music-gameover", 6.0, 8.0, false},
        {"music-menu", 12.0, 24.0, false},      {"tunnel", 2.0, 4.0, true},        {"ambience", 6.0, 12.0, true}};
    for (const Case& c : cases) {
        const Sound& sound = soundNamed(sounds(), c.name);
        const Buffer& b = sound.samples;
        ASSERT_GT(sound.barSamples, 0u) << c.name;
        EXPECT_EQ(b.size() % sound.barSamples, 0u) << c.name << " is not whole bars";
        const double seconds = static_cast<double>(b.size()) / kSampleRate;
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
        // Going from the last sample back to the first is no bigger a step than the signal
        // takes anyway just before and after the seam, so the loop joins without a click.
        const std::size_t near = samplesFor(0.02);
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < near; ++i) {
            largestStep =
                std::max({largestStep, std::abs(b[i] - b[i - 1]), std::abs(b[b.size() - i] - b[b.size() - i - 1])});
        }
        EXPECT_LE(std::abs(b.front() - b.back()), largestStep) << c.name;
        if (c.steady) {
            // No dip or swell around the seam: the 0.1 s across it is as loud as the whole loop.
            const double whole = rms(b, 0, b.size());
            const double seam = rms(b, b.size() - samplesFor(0.05), samplesFor(0.1));
            EXPECT_GT(seam, 0.6 * whole) << c.name;
            EXPECT_LT(seam, 1.6 * whole) << c.name;
        } else {
            const double quiet = 0.01 * peakOf(b) / 0.7;  // as quiet as 0.01 would be at -3 dBFS
            EXPECT_LT(std::abs(b.front()), quiet) << c.name;
            EXPECT_LT(std::abs(b.back()), quiet) << c.name;
        }
    }
}

TEST_F(GameSounds, RenderingIsDeterministic) {
    const std::vector<Sound> again = renderSounds();
    ASSERT_EQ(again.size(), sounds().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(encodeWav(again[i].samples, kSampleRate), encodeWav(sounds()[i].samples, kSampleRate))
            << again[i].name;
    }
}

}  // namespace
}  // namespace wrsynth
