#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class Waveform { Sine, Square, Triangle, Sawtooth };

// Attack, decay and release in seconds; sustain as a level in [0, 1]. The release ends the buffer.
struct Adsr {
    float Attack = 0.01f;
    float Decay = 0.05f;
    float Sustain = 0.8f;
    float Release = 0.1f;
};

// Mono sample buffers for the game's synthesised sounds. Everything is deterministic (noise takes a seed),
// so the same content comes out on every machine.
class AudioSynth {
public:
    static constexpr int kDefaultRate = 44100;
    using Buffer = std::vector<float>;

    static Buffer Silence(float seconds, int rate = kDefaultRate);
    static Buffer Tone(float frequency, float seconds, Waveform waveform = Waveform::Sine,
                       float amplitude = 0.5f, int rate = kDefaultRate);
    // Frequency glides exponentially from `from` to `to` over the buffer.
    static Buffer Sweep(float from, float to, float seconds, Waveform waveform = Waveform::Sine,
                        float amplitude = 0.5f, int rate = kDefaultRate);
    // The amplitude is shared between the notes so that a chord peaks no higher than one tone.
    static Buffer Chord(std::span<const float> frequencies, float seconds, Waveform waveform = Waveform::Sine,
                        float amplitude = 0.5f, int rate = kDefaultRate);
    static Buffer Noise(float seconds, float amplitude, uint32_t seed, int rate = kDefaultRate);
    // White noise through a one-pole low-pass with an exponential decay: thumps, puffs and explosions.
    static Buffer NoiseBurst(float seconds, float amplitude, float cutoffHz, uint32_t seed,
                             int rate = kDefaultRate);

    static void ApplyEnvelope(Buffer& buffer, const Adsr& envelope, int rate = kDefaultRate);
    static void ApplyGain(Buffer& buffer, float gain);
    static void LowPass(Buffer& buffer, float cutoffHz, int rate = kDefaultRate);
    // Scales so the largest magnitude becomes `peak`; silence stays silent.
    static void Normalize(Buffer& buffer, float peak = 0.9f);

    // Adds `source` into `target` starting at `offsetSeconds`, growing the target as needed.
    static void MixInto(Buffer& target, const Buffer& source, float offsetSeconds = 0.0f, float gain = 1.0f,
                        int rate = kDefaultRate);
    static Buffer Mix(const Buffer& a, const Buffer& b);
    static Buffer Concat(std::initializer_list<const Buffer*> parts);

    static std::shared_ptr<AudioClip> ToClip(std::string name, Buffer samples, int rate = kDefaultRate);
};

} // namespace platform
