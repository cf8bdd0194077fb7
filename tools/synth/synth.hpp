#pragma once
// The building blocks of the game's sounds: oscillators with pitch sweeps and vibrato,
// noise, ADSR envelopes, one-pole filters, note lines and drum patterns, and the final
// fades and level. Everything is deterministic: noise comes from a seeded generator.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wrsynth {

constexpr std::uint32_t kSampleRate = 44100;
using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Times in seconds, sustain as a level in [0, 1]. The release starts when the note is let go
// and falls from whatever level the note had reached.
struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
};

// Level at `t` seconds after the note began, for a note held `held` seconds.
double envelopeAt(const Envelope& env, double t, double held);

struct Tone {
    Wave wave = Wave::Sine;
    double start = 0.0;    // seconds into the buffer
    double held = 0.1;     // seconds until the release begins
    double freq = 440.0;   // Hz; for noise, how often a new random value is drawn
    double freqEnd = 0.0;  // Hz reached at the end of the release (exponential sweep); 0 keeps freq
    double gain = 0.5;
    Envelope env{};
    double duty = 0.5;  // square only: share of the cycle spent high
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // semitones either way
    double tremoloHz = 0.0;
    double tremoloDepth = 0.0;         // 0..1: how far the level dips
    double lowpass = 0.0;              // Hz, 0 = off
    double highpass = 0.0;             // Hz, 0 = off
    std::uint32_t seed = 0x9E3779B9u;  // noise only
};

std::size_t samplesFor(double seconds);
Buffer silence(double seconds);

// Mixes one note into `out`. Without `wrap` whatever runs past the end is cut; with it, it
// continues at the beginning, so a loop's last notes ring into its first bar as they would
// when the loop repeats.
void addTone(Buffer& out, const Tone& tone, bool wrap = false);

// "A4" is 440 Hz; sharps and flats as "C#5", "Bb3".
double noteHz(std::string_view name);

// A line of notes such as "E5:2 G5:2 C6:4 r:4 | ...": a note name or `r` for a rest, a colon
// and a length in steps; `|` marks bars and is skipped. Each note plays `instrument` with its
// pitch, starting at its step and held for `gate` of its length. Returns the number of steps.
std::size_t addLine(Buffer& out, std::string_view notes, double startSeconds, double stepSeconds,
                    const Tone& instrument, double gate, bool wrap);

// A drum pattern such as "x...o...|x...x...": `x` hits at full gain, `o` at half, `.` rests,
// one step each; `|` is skipped. Returns the number of steps.
std::size_t addHits(Buffer& out, std::string_view pattern, double startSeconds, double stepSeconds, const Tone& drum,
                    bool wrap);

// Linear fades over the first and last given seconds (the first and last samples become 0).
void fade(Buffer& buffer, double inSeconds, double outSeconds);

// Scales the buffer so that its largest magnitude is `peakDb` decibels below full scale.
void normalize(Buffer& buffer, double peakDb = -3.0);

double peakOf(const Buffer& buffer);

}  // namespace wrsynth
