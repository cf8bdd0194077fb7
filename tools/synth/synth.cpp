/*
 * Builds sound by adding notes into a float buffer that the caller owns. Note lines and drum
 * patterns are parsed into steps, each sounding step becomes a copy of a template tone, and
 * addTone renders that copy sample by sample through oscillator, filters, envelope and tremolo.
 * Because notes are summed, overlapping ones can exceed full scale, so the level is set at the
 * end: fade first, then normalize, as a fade may lower the peak. No state outlives a call, so
 * equal input gives equal samples.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace wrsynth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Smooths the jumps of square and saw waves, so high notes do not alias into a harsh buzz.
double polyBlep(double phase, double step) {
    // Only the samples within one step of the wrap are corrected: the value runs from -1 up to 0
    // just after it, and from 0 up to 1 just before it.
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Xorshift generator: a zero state would stay zero forever, so callers must start it with a
// nonzero one.
std::uint32_t nextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Share of the gap to the input that a one-pole filter closes per sample; 1000 Hz gives about
// 0.13.
double filterCoefficient(double hz) { return 1.0 - std::exp(-kTwoPi * hz / kSampleRate); }

// Cuts the next token off the front of `text`. An empty result means the end, and the token points
// into the caller's characters.
std::string_view nextToken(std::string_view& text) {
    const auto begin = text.find_first_not_of(" \t\n|");
    if (begin == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(begin);
    const auto end = std::min(text.find_first_of(" \t\n|"), text.size());
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(end);
    return token;
}

}  // namespace

double envelopeAt(const Envelope& env, double t, double held) {
    const auto sustained = [&env](double at) {
        if (at < 0.0) return 0.0;
        if (at < env.attack) return at / env.attack;
        const double intoDecay = at - env.attack;
        if (intoDecay < env.decay) {
            const double left = 1.0 - intoDecay / env.decay;
            return env.sustain + (1.0 - env.sustain) * left * left;
        }
        return env.sustain;
    };
    // The release scales the level reached at `held`, so letting go early causes no jump. With
    // sustain 0.5 and release 0.4, 0.2 s after letting go gives 0.5 * 0.5 * 0.5 = 0.125.
    if (t < held) return sustained(t);
    const double intoRelease = t - held;
    // Also catches a release of zero before the division below.
    if (intoRelease >= env.release) return 0.0;
    const double left = 1.0 - intoRelease / env.release;
    return sustained(held) * left * left;
}

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

Buffer silence(double seconds) { return Buffer(samplesFor(seconds), 0.0f); }

void addTone(Buffer& out, const Tone& tone, bool wrap) {
    if (out.empty()) return;
    const double duration = tone.held + tone.env.release;
    const std::size_t count = samplesFor(duration);
    const std::size_t first = samplesFor(tone.start);
    // Log of the frequency ratio, so pitch moves evenly by ear: 220 to 880 Hz passes 440 Hz
    // halfway. `freq` must be above zero when `freqEnd` is set.
    const double sweep = tone.freqEnd > 0.0 ? std::log(tone.freqEnd / tone.freq) : 0.0;
    // A coefficient of 1 lets the signal through unchanged.
    const double lowA = tone.lowpass > 0.0 ? filterCoefficient(tone.lowpass) : 1.0;
    const double highA = tone.highpass > 0.0 ? filterCoefficient(tone.highpass) : 0.0;

    double phase = 0.0;
    double low = 0.0;
    double highBase = 0.0;
    std::uint32_t random = tone.seed != 0 ? tone.seed : 1u;
    double noise = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= out.size()) {
            if (!wrap) break;
            // A modulo rather than one subtraction, so a note longer than the loop can go round
            // several times.
            at %= out.size();
        }
        const double t = static_cast<double>(i) / kSampleRate;
        double hz = tone.freq * std::exp(sweep * t / duration);
        if (tone.vibratoDepth > 0.0) {
            hz *= std::exp2(tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        }
        const double step = std::min(hz / kSampleRate, 1.0);

        double value = 0.0;
        switch (tone.wave) {
            case Wave::Sine: value = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: value = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            case Wave::Square: {
                value = phase < tone.duty ? 1.0 : -1.0;
                value += polyBlep(phase, step);
                // The falling edge lies at `duty`, so the phase is shifted to put that edge at
                // zero.
                value -= polyBlep(std::fmod(phase + 1.0 - tone.duty, 1.0), step);
                // With duty 0.25 the mean is 0.25 - 0.75 = -0.5; removing it leaves levels of 1.5
                // and -0.5.
                value -= 2.0 * tone.duty - 1.0;  // a narrow pulse is centred, not offset
                break;
            }
            case Wave::Saw: value = 2.0 * phase - 1.0 - polyBlep(phase, step); break;
            case Wave::Noise: {
                // Holds each random value until the phase is about to wrap; at a step of 1 every
                // sample draws a new one.
                if (i == 0 || phase + step >= 1.0) {
                    noise = static_cast<double>(nextRandom(random)) / 2147483647.5 - 1.0;
                }
                value = noise;
                break;
            }
        }
        phase += step;
        phase -= std::floor(phase);

        low += lowA * (value - low);
        value = low;
        // The high-pass tracks the slow part of the already low-passed signal and subtracts it.
        highBase += highA * (value - highBase);
        if (tone.highpass > 0.0) value -= highBase;

        double level = tone.gain * envelopeAt(tone.env, t, tone.held);
        if (tone.tremoloDepth > 0.0) {
            level *= 1.0 - tone.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tone.tremoloHz * t));
        }
        out[at] += static_cast<float>(value * level);
    }
}

double noteHz(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const auto bad = [name] { return std::invalid_argument("bad note name: " + std::string(name)); };
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw bad();
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') ++semitone, ++pos;
    else if (name[pos] == 'b') --semitone, ++pos;
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') throw bad();
    // C#5 gives (5 + 1) * 12 + 1 = 73, four semitones above A4 at 69, hence about 554.37 Hz.
    const int midi = (name[pos] - '0' + 1) * 12 + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::size_t addLine(Buffer& out, std::string_view notes, double startSeconds, double stepSeconds,
                    const Tone& instrument, double gate, bool wrap) {
    std::size_t steps = 0;
    for (std::string_view token = nextToken(notes); !token.empty(); token = nextToken(notes)) {
        const auto colon = token.find(':');
        const std::string lengthText(colon == std::string_view::npos ? "" : token.substr(colon + 1));
        // Checking for digits first matters because stoul would accept a sign. Notes before a bad
        // token are already mixed in when this throws.
        if (lengthText.empty() || lengthText.find_first_not_of("0123456789") != std::string::npos) {
            throw std::invalid_argument("bad note: " + std::string(token));
        }
        const auto length = static_cast<std::size_t>(std::stoul(lengthText));
        const std::string_view pitch = token.substr(0, colon);
        if (pitch != "r") {
            Tone note = instrument;
            // Computed from the whole step count, so rounding errors do not build up along the
            // line.
            note.start = startSeconds + static_cast<double>(steps) * stepSeconds;
            note.held = static_cast<double>(length) * stepSeconds * gate;
            const double hz = noteHz(pitch);
            // Keeps the instrument's sweep as a ratio: one falling from 440 to 220 Hz makes an 880
            // Hz note fall to 440.
            if (instrument.freqEnd > 0.0) note.freqEnd = hz * instrument.freqEnd / instrument.freq;
            note.freq = hz;
            addTone(out, note, wrap);
        }
        steps += length;
    }
    return steps;
}

// Unlike a note in addLine, a hit keeps the drum's own `held` and pitch, so it may ring past its
// step.
std::size_t addHits(Buffer& out, std::string_view pattern, double startSeconds, double stepSeconds, const Tone& drum,
                    bool wrap) {
    std::size_t steps = 0;
    for (char c : pattern) {
        if (c == '|' || c == ' ') continue;
        if (c == 'x' || c == 'o') {
            Tone hit = drum;
            hit.start = startSeconds + static_cast<double>(steps) * stepSeconds;
            if (c == 'o') hit.gain *= 0.5;
            addTone(out, hit, wrap);
        } else if (c != '.') {
            throw std::invalid_argument("bad drum pattern: " + std::string(pattern));
        }
        ++steps;
    }
    return steps;
}

void fade(Buffer& buffer, double inSeconds, double outSeconds) {
    const std::size_t n = buffer.size();
    // Capped at the buffer length; where the two fades overlap, both factors apply.
    const std::size_t in = std::min(samplesFor(inSeconds), n);
    const std::size_t out = std::min(samplesFor(outSeconds), n);
    for (std::size_t i = 0; i < in; ++i) {
        buffer[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        buffer[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(out));
    }
}

double peakOf(const Buffer& buffer) {
    double peak = 0.0;
    for (float s : buffer) peak = std::max(peak, std::abs(static_cast<double>(s)));
    return peak;
}

void normalize(Buffer& buffer, double peakDb) {
    const double peak = peakOf(buffer);
    // Silence has no peak to scale from and stays as it is, which avoids dividing by zero.
    if (peak <= 0.0) return;
    const double scale = std::pow(10.0, peakDb / 20.0) / peak;
    for (float& s : buffer) s = static_cast<float>(static_cast<double>(s) * scale);
}

}  // namespace wrsynth
