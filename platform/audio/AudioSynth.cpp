/*
 * Builds sounds as plain float buffers that callers generate, shape, combine and finally wrap in a
 * mono clip. The generators share one path: Chord mixes Tones, a Tone is a Sweep with equal ends,
 * and a Sweep steps a phase through Oscillator. No state is kept between calls, and buffers do not
 * carry their sample rate, so the same rate has to be passed at each step. Sums are not clipped;
 * Normalize brings a mix back to a chosen peak.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

size_t FrameCount(float seconds, int rate) {
    // Rounds because a float duration can fall just below the intended frame: 0.7f at 44100 Hz is
    // about 30869.9995, which truncation would make 30869 instead of 30870.
    return seconds <= 0.0f ? 0 : static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

// phase in cycles, [0, 1)
float Oscillator(Waveform waveform, double phase) {
    switch (waveform) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(kTwoPi * phase));
    case Waveform::Square:
        return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back to -1, so both halves meet
        // without a jump.
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Sawtooth:
        return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

// xorshift32: tiny, fast and independent of the game's random generators
uint32_t NextNoise(uint32_t& state) {
    // Zero maps to itself under these shifts, so the state must start nonzero; it then never
    // becomes zero.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float SustainedLevel(const Adsr& env, double t) {
    // An attack or decay of 0 fails its comparison, so neither division sees a zero. With the
    // default envelope, t = 0.035 is halfway through the decay and gives 1 - 0.2 * 0.5 = 0.9.
    if (t < env.Attack) {
        return static_cast<float>(t / env.Attack);
    }
    double d = t - env.Attack;
    if (d < env.Decay) {
        return static_cast<float>(1.0 - (1.0 - env.Sustain) * (d / env.Decay));
    }
    return env.Sustain;
}

// The release fades from whatever level the envelope had reached, so short sounds never click.
float EnvelopeLevel(const Adsr& env, double t, double releaseStart) {
    if (t < releaseStart) {
        return SustainedLevel(env, t);
    }
    double r = env.Release > 0.0f ? (t - releaseStart) / env.Release : 1.0;
    return SustainedLevel(env, releaseStart) * static_cast<float>(std::max(0.0, 1.0 - r));
}

} // namespace

AudioSynth::Buffer AudioSynth::Silence(float seconds, int rate) {
    return Buffer(FrameCount(seconds, rate), 0.0f);
}

AudioSynth::Buffer AudioSynth::Tone(float frequency, float seconds, Waveform waveform, float amplitude,
                                    int rate) {
    return Sweep(frequency, frequency, seconds, waveform, amplitude, rate);
}

AudioSynth::Buffer AudioSynth::Sweep(float from, float to, float seconds, Waveform waveform, float amplitude,
                                     int rate) {
    Buffer out(FrameCount(seconds, rate));
    double phase = 0.0;
    // A glide by ratio needs two positive ends; otherwise the frequency stays at `from`. From 400
    // to 100 Hz the ratio is 0.25, so the midpoint is 400 * 0.25^0.5 = 200 Hz.
    double ratio = from > 0.0f && to > 0.0f ? static_cast<double>(to) / from : 1.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = out.size() > 1 ? static_cast<double>(i) / static_cast<double>(out.size() - 1) : 0.0;
        double frequency = from * std::pow(ratio, t);
        out[i] = amplitude * Oscillator(waveform, phase);
        // Adding up the phase keeps the wave continuous while the frequency changes, and dropping
        // the whole cycles keeps it in the [0, 1) range Oscillator expects.
        phase += frequency / rate;
        phase -= std::floor(phase);
    }
    return out;
}

AudioSynth::Buffer AudioSynth::Chord(std::span<const float> frequencies, float seconds, Waveform waveform,
                                     float amplitude, int rate) {
    Buffer out(FrameCount(seconds, rate), 0.0f);
    // No notes give silence of the full length and avoid dividing by zero below.
    if (frequencies.empty()) {
        return out;
    }
    float share = amplitude / static_cast<float>(frequencies.size());
    for (float frequency : frequencies) {
        MixInto(out, Tone(frequency, seconds, waveform, share, rate), 0.0f, 1.0f, rate);
    }
    return out;
}

AudioSynth::Buffer AudioSynth::Noise(float seconds, float amplitude, uint32_t seed, int rate) {
    Buffer out(FrameCount(seconds, rate));
    // A zero seed would leave NextNoise stuck at zero, so a fixed nonzero state takes its place.
    uint32_t state = seed == 0 ? 0x9E3779B9u : seed;
    for (float& s : out) {
        // Maps the 32-bit state onto [-1, 1] before scaling; 0x80000000 lands on 0.
        s = amplitude * (static_cast<float>(NextNoise(state)) / 2147483648.0f - 1.0f);
    }
    return out;
}

AudioSynth::Buffer AudioSynth::NoiseBurst(float seconds, float amplitude, float cutoffHz, uint32_t seed,
                                          int rate) {
    Buffer out = Noise(seconds, 1.0f, seed, rate);
    LowPass(out, cutoffHz, rate);
    // Filtering lowers the level, so the peak is restored before the decay. The decay then runs
    // from gain 1 to about exp(-5) = 0.007 at the end, whatever the length.
    Normalize(out, amplitude);
    double decay = seconds > 0.0f ? 5.0 / (static_cast<double>(seconds) * rate) : 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] *= static_cast<float>(std::exp(-decay * static_cast<double>(i)));
    }
    return out;
}

void AudioSynth::ApplyEnvelope(Buffer& buffer, const Adsr& envelope, int rate) {
    double length = static_cast<double>(buffer.size()) / rate;
    // Places the release so that it finishes with the buffer: 0.5 s with a 0.1 s release starts
    // fading at 0.4 s, and at 0.45 s the default sustain of 0.8 is down to 0.4.
    double releaseStart = std::max(0.0, length - envelope.Release);
    for (size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] *= EnvelopeLevel(envelope, static_cast<double>(i) / rate, releaseStart);
    }
}

void AudioSynth::ApplyGain(Buffer& buffer, float gain) {
    for (float& s : buffer) {
        s *= gain;
    }
}

void AudioSynth::LowPass(Buffer& buffer, float cutoffHz, int rate) {
    if (cutoffHz <= 0.0f) {
        return;
    }
    double rc = 1.0 / (kTwoPi * cutoffHz);
    double dt = 1.0 / rate;
    // The share of the gap to the input that each output closes. At 44100 Hz a 1000 Hz cutoff
    // gives about 0.125; a lower cutoff gives a smaller share and a duller sound.
    float alpha = static_cast<float>(dt / (rc + dt));
    float previous = 0.0f;
    for (float& s : buffer) {
        previous += alpha * (s - previous);
        s = previous;
    }
}

void AudioSynth::Normalize(Buffer& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer) {
        largest = std::max(largest, std::fabs(s));
    }
    if (largest > 0.0f) {
        ApplyGain(buffer, peak / largest);
    }
}

void AudioSynth::MixInto(Buffer& target, const Buffer& source, float offsetSeconds, float gain, int rate) {
    // A negative offset counts as 0. One second mixed into a one-second target at 0.5 s grows the
    // target to 1.5 s.
    size_t offset = FrameCount(offsetSeconds, rate);
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    for (size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += source[i] * gain;
    }
}

AudioSynth::Buffer AudioSynth::Mix(const Buffer& a, const Buffer& b) {
    Buffer out = a;
    if (out.size() < b.size()) {
        out.resize(b.size(), 0.0f);
    }
    for (size_t i = 0; i < b.size(); ++i) {
        out[i] += b[i];
    }
    return out;
}

AudioSynth::Buffer AudioSynth::Concat(std::initializer_list<const Buffer*> parts) {
    Buffer out;
    // Pointers spare copying the buffers into the list; none may be null, while an empty part adds
    // nothing.
    for (const Buffer* part : parts) {
        out.insert(out.end(), part->begin(), part->end());
    }
    return out;
}

std::shared_ptr<AudioClip> AudioSynth::ToClip(std::string name, Buffer samples, int rate) {
    return AudioClip::Create(std::move(name), std::move(samples), 1, rate);
}

} // namespace platform
