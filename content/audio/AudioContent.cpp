/*
 * Synthesises the game's sounds from tones, sweeps and filtered noise. Small helpers shape single
 * layers, recipe functions mix layers at offsets in seconds and end in Finish, and Kinds, Indexed
 * and Clips wrap the recipes in lazy clips with a declared length. Clips holds the one shared
 * library that the public getters copy from and Install hands to the audio manager. A recipe's
 * length and its declared frame count must change together.
 */
#include "content/audio/AudioContent.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>

using platform::Adsr;
using platform::AudioSynth;
using platform::Waveform;
using Buffer = AudioSynth::Buffer;

namespace {

// The frame counts declared in Kinds, Indexed and Clips are seconds times this rate, 44100 by
// their arithmetic: ExitClick's 0.08 s gives 3528. A different rate would make them all wrong.
constexpr int kRate = AudioSynth::kDefaultRate;

// Equal-tempered pitches in Hz.
constexpr float kF2 = 87.31f;
constexpr float kG2 = 98.00f;
constexpr float kA2 = 110.00f;
constexpr float kC3 = 130.81f;
constexpr float kF3 = 174.61f;
constexpr float kG3 = 196.00f;
constexpr float kA3 = 220.00f;
constexpr float kB3 = 246.94f;
constexpr float kC4 = 261.63f;
constexpr float kD4 = 293.66f;
constexpr float kE4 = 329.63f;
constexpr float kG4 = 392.00f;
constexpr float kC5 = 523.25f;
constexpr float kE5 = 659.25f;
constexpr float kG5 = 783.99f;
constexpr float kC6 = 1046.50f;
constexpr float kE6 = 1318.51f;
constexpr float kG6 = 1567.98f;
constexpr float kC7 = 2093.00f;

Buffer Shaped(Buffer buffer, float attack, float decay, float sustain, float release) {
    AudioSynth::ApplyEnvelope(buffer, Adsr{attack, decay, sustain, release});
    return buffer;
}

Buffer Filtered(Buffer buffer, float cutoffHz) {
    AudioSynth::LowPass(buffer, cutoffHz);
    return buffer;
}

// A struck note: instant attack, a long decay.
Buffer Pluck(float frequency, float seconds, Waveform waveform = Waveform::Sine, float amplitude = 0.5f) {
    // Decay and release scale with the length so the note dies away inside its buffer: at 0.16 s
    // the stages take 0.004, 0.08 and 0.064 s, leaving 0.012 s at the sustain level.
    return Shaped(AudioSynth::Tone(frequency, seconds, waveform, amplitude), 0.004f, seconds * 0.5f, 0.25f,
                  seconds * 0.4f);
}

// A short gliding tone.
Buffer Blip(float from, float to, float seconds, Waveform waveform, float amplitude) {
    return Shaped(AudioSynth::Sweep(from, to, seconds, waveform, amplitude), 0.003f, seconds * 0.3f, 0.6f,
                  seconds * 0.5f);
}

// Starts a note every `spacing` seconds and lets it ring for `noteLength`, so notes overlap when
// the spacing is shorter. MixInto grows the buffer as needed; the result lasts (notes - 1) *
// spacing + noteLength, for CoinSparkle 0.05 + 0.16 = 0.21 s or 9261 frames. No notes gives an
// empty buffer.
Buffer Sequence(std::initializer_list<float> notes, float spacing, float noteLength, Waveform waveform,
                float amplitude) {
    Buffer out;
    float offset = 0.0f;
    for (float note : notes) {
        AudioSynth::MixInto(out, Pluck(note, noteLength, waveform, amplitude), offset);
        offset += spacing;
    }
    return out;
}

// Noise shaped like air moving past: it swells and fades rather than starting with a hit.
Buffer Whoosh(float seconds, float cutoffHz, uint32_t seed) {
    // The three stages add up to the whole length, 0.4 + 0.2 + 0.4, so there is no steady part:
    // the fade starts as soon as the level has settled to 0.7.
    return Shaped(Filtered(AudioSynth::Noise(seconds, 0.8f, seed), cutoffHz), seconds * 0.4f, seconds * 0.2f,
                  0.7f, seconds * 0.4f);
}

Buffer Thump(float seconds, uint32_t seed) {
    Buffer body = Shaped(AudioSynth::Sweep(130.0f, 48.0f, seconds, Waveform::Sine, 0.8f), 0.002f,
                         seconds * 0.3f, 0.4f, seconds * 0.5f);
    return AudioSynth::Mix(AudioSynth::NoiseBurst(seconds, 0.7f, 300.0f, seed), body);
}

// Slow loudness wobble, for engines and crowds.
Buffer Wobble(Buffer buffer, float rateHz, float depth) {
    // The gain swings between 1 - depth and 1, so it lowers the level and does not raise it: depth
    // 0.4 gives 0.6 to 1.0, starting at 0.8. A depth above 1 would turn the gain negative and flip
    // the signal.
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double wave = std::sin(2.0 * std::numbers::pi * rateHz * t);
        buffer[i] *= static_cast<float>(1.0 - depth * 0.5 * (1.0 + wave));
    }
    return buffer;
}

// Scales the loudest sample to `peak`, so amplitudes inside a recipe set only the balance between
// its layers. To make a whole sound louder or softer, change the peak.
Buffer Finish(Buffer buffer, float peak = 0.8f) {
    AudioSynth::Normalize(buffer, peak);
    return buffer;
}

Buffer Click(float from, float to) {
    Buffer tone = Filtered(Blip(from, to, 0.035f, Waveform::Square, 0.3f), 6000.0f);
    return Finish(AudioSynth::Mix(tone, AudioSynth::NoiseBurst(0.02f, 0.3f, 8000.0f, 11)), 0.5f);
}

Buffer ExitClick() {
    return Finish(Blip(900.0f, 450.0f, 0.08f, Waveform::Triangle, 0.5f), 0.5f);
}

Buffer CoinSparkle(float low, float high) {
    Buffer notes = Sequence({low, high}, 0.05f, 0.16f, Waveform::Sine, 0.5f);
    // The glide starts with the second note and rises a fifth above it. It ends at 0.13 s, so it
    // leaves the clip's length unchanged.
    AudioSynth::MixInto(notes, Blip(high, high * 1.5f, 0.08f, Waveform::Sine, 0.15f), 0.05f);
    return Finish(std::move(notes), 0.6f);
}

Buffer Cash(uint32_t seed) {
    Buffer ring = Filtered(Sequence({kG6, kC7}, 0.06f, 0.35f, Waveform::Square, 0.3f), 5000.0f);
    AudioSynth::MixInto(ring, AudioSynth::NoiseBurst(0.05f, 0.5f, 6000.0f, seed));
    return Finish(std::move(ring), 0.6f);
}

Buffer CardFlip() {
    Buffer air = Whoosh(0.18f, 2500.0f, 21);
    AudioSynth::MixInto(air, Blip(600.0f, 1200.0f, 0.12f, Waveform::Sine, 0.2f), 0.03f);
    return Finish(std::move(air), 0.6f);
}

Buffer Pop() {
    return Finish(Blip(420.0f, 980.0f, 0.09f, Waveform::Sine, 0.6f), 0.6f);
}

Buffer Construction() {
    Buffer out;
    // Hits start at 0, 0.13 and 0.26 s, each with its own seed so the noise is not repeated. The
    // last one ends at 0.42 s, where the closing pluck starts, making 0.54 s in all.
    for (int i = 0; i < 3; ++i) {
        AudioSynth::MixInto(out, Thump(0.16f, 31u + static_cast<uint32_t>(i)), 0.13f * static_cast<float>(i));
    }
    AudioSynth::MixInto(out, Pluck(1200.0f, 0.12f, Waveform::Triangle, 0.25f), 0.42f);
    return Finish(std::move(out));
}

Buffer Slide() {
    Buffer shh = Whoosh(0.22f, 900.0f, 41);
    AudioSynth::MixInto(shh, Blip(180.0f, 220.0f, 0.2f, Waveform::Triangle, 0.2f));
    return Finish(std::move(shh), 0.5f);
}

Buffer Drop() {
    return Finish(Thump(0.3f, 51), 0.85f);
}

Buffer Fanfare() {
    Buffer out = Filtered(Sequence({kC5, kE5, kG5}, 0.11f, 0.22f, Waveform::Sawtooth, 0.4f), 3000.0f);
    const std::array<float, 4> chord = {kC5, kE5, kG5, kC6};
    Buffer last = Filtered(AudioSynth::Chord(chord, 0.75f, Waveform::Sawtooth, 0.6f), 3000.0f);
    // 0.33 s is the fourth step of the 0.11 s rhythm, so the chord lands on the beat while the
    // last note still rings. It ends at 1.08 s, which sets the clip's 47628 frames.
    AudioSynth::MixInto(out, Shaped(std::move(last), 0.02f, 0.2f, 0.6f, 0.35f), 0.33f);
    return Finish(std::move(out));
}

Buffer DingDong() {
    Buffer bell = Sequence({kE5, kC5}, 0.28f, 0.6f, Waveform::Sine, 0.6f);
    AudioSynth::MixInto(bell, Sequence({kE5 * 2.0f, kC5 * 2.0f}, 0.28f, 0.3f, Waveform::Sine, 0.12f));
    return Finish(std::move(bell), 0.7f);
}

Buffer Chime() {
    return Finish(Sequence({kG5, kC6, kE6}, 0.07f, 0.25f, Waveform::Sine, 0.5f), 0.6f);
}

Buffer Horn() {
    const std::array<float, 2> notes = {311.13f, 392.0f};
    Buffer beep = Shaped(Filtered(AudioSynth::Chord(notes, 0.18f, Waveform::Square, 0.5f), 1400.0f), 0.02f,
                         0.05f, 0.8f, 0.06f);
    Buffer out;
    AudioSynth::MixInto(out, beep);
    AudioSynth::MixInto(out, beep, 0.26f);
    return Finish(std::move(out), 0.6f);
}

// A rising, siren-like charge.
Buffer Charge() {
    Buffer rise = Filtered(AudioSynth::Sweep(180.0f, 1500.0f, 0.7f, Waveform::Sawtooth, 0.5f), 3500.0f);
    // This sweep stays an octave above the first, 360 to 3000 Hz against 180 to 1500. It joins
    // after the low-pass, so it is not dulled, and the envelope comes last so that both layers
    // swell together.
    AudioSynth::MixInto(rise, AudioSynth::Sweep(360.0f, 3000.0f, 0.7f, Waveform::Sine, 0.2f));
    return Finish(Shaped(std::move(rise), 0.05f, 0.3f, 0.8f, 0.15f), 0.7f);
}

Buffer QuickWhoosh() {
    return Finish(Whoosh(0.25f, 1800.0f, 61), 0.6f);
}

Buffer Hold() {
    return Finish(Blip(520.0f, 700.0f, 0.1f, Waveform::Triangle, 0.4f), 0.5f);
}

Buffer Lift() {
    Buffer up = Blip(300.0f, 650.0f, 0.18f, Waveform::Triangle, 0.5f);
    AudioSynth::MixInto(up, Whoosh(0.18f, 1500.0f, 71), 0.0f, 0.3f);
    return Finish(std::move(up), 0.6f);
}

// Syllables at speech-like pitches: the advisor murmurs rather than speaks.
Buffer Babble(std::initializer_list<float> syllables) {
    // Each syllable lasts 0.06 s and starts 0.075 s after the one before, so short gaps separate
    // them. The number of pitches sets the length: six take 5 * 0.075 + 0.06 = 0.435 s, or 19184
    // frames. Adding or removing a pitch in Kinds therefore needs a new frame count there.
    Buffer out;
    float offset = 0.0f;
    for (float pitch : syllables) {
        Buffer syllable = Filtered(Blip(pitch, pitch * 0.9f, 0.06f, Waveform::Square, 0.4f), 1800.0f);
        AudioSynth::MixInto(out, syllable, offset);
        offset += 0.075f;
    }
    return Finish(std::move(out), 0.5f);
}

Buffer Bang(uint32_t seed) {
    Buffer out = AudioSynth::NoiseBurst(0.7f, 0.9f, 1800.0f, seed);
    // Eight crackles run from 0.15 to 0.6 s, inside the 0.7 s blast. Their seeds start 100 above
    // the blast's, so blasts 121 and 131 use 221 to 228 and 231 to 238 and share no seed.
    for (int i = 0; i < 8; ++i) {
        const float at = 0.15f + 0.06f * static_cast<float>(i);
        AudioSynth::MixInto(
            out, AudioSynth::NoiseBurst(0.03f, 0.4f, 7000.0f, seed + 100u + static_cast<uint32_t>(i)), at);
    }
    return Finish(std::move(out), 0.8f);
}

Buffer Engine() {
    Buffer rumble = Filtered(AudioSynth::Tone(48.0f, 0.6f, Waveform::Sawtooth, 0.5f), 300.0f);
    AudioSynth::MixInto(rumble, Filtered(AudioSynth::Noise(0.6f, 0.15f, 81), 200.0f));
    // The wobble comes before the envelope, so both ends still fade to silence and repeats join
    // without a click.
    return Finish(Shaped(Wobble(std::move(rumble), 12.0f, 0.4f), 0.05f, 0.1f, 0.9f, 0.1f), 0.3f);
}

Buffer Crowd() {
    Buffer out;
    for (int i = 0; i < 6; ++i) {
        Buffer voice = Filtered(AudioSynth::Noise(1.4f, 0.5f, 91u + static_cast<uint32_t>(i)), 2500.0f);
        AudioSynth::MixInto(out, Wobble(std::move(voice), 3.0f + 1.3f * static_cast<float>(i), 0.6f));
    }
    AudioSynth::MixInto(out, Blip(400.0f, 700.0f, 0.35f, Waveform::Triangle, 0.15f), 0.2f);
    AudioSynth::MixInto(out, Blip(500.0f, 850.0f, 0.35f, Waveform::Triangle, 0.12f), 0.6f);
    return Finish(Shaped(std::move(out), 0.15f, 0.3f, 0.8f, 0.5f), 0.6f);
}

Buffer Tick() {
    Buffer tock = Shaped(AudioSynth::Tone(660.0f, 0.07f, Waveform::Sine, 0.6f), 0.002f, 0.02f, 0.3f, 0.04f);
    AudioSynth::MixInto(tock, AudioSynth::NoiseBurst(0.015f, 0.2f, 5000.0f, 101));
    return Finish(std::move(tock), 0.6f);
}

Buffer CleanUp() {
    Buffer crunch = AudioSynth::NoiseBurst(0.35f, 0.8f, 1200.0f, 111);
    AudioSynth::MixInto(crunch, Thump(0.2f, 112));
    return Finish(std::move(crunch));
}

// One bar per chord, a soft pad under plucked arpeggios and a bass on the first and third beats.
Buffer MusicBar(std::array<float, 3> chord, float bass, float barSeconds) {
    Buffer bar =
        Shaped(AudioSynth::Chord(chord, barSeconds, Waveform::Triangle, 0.25f), 0.3f, 0.2f, 0.8f, 0.3f);
    const float eighth = barSeconds / 8.0f;
    constexpr std::array<int, 8> kPattern = {0, 1, 2, 1, 0, 1, 2, 1};
    for (size_t i = 0; i < kPattern.size(); ++i) {
        // Arpeggio notes are the chord's own, an octave up: C, E, G, E, C, E, G, E for the first
        // bar of the loop.
        const float note = chord[static_cast<size_t>(kPattern[i])] * 2.0f;
        AudioSynth::MixInto(bar, Pluck(note, eighth * 1.5f, Waveform::Sine, 0.22f),
                            eighth * static_cast<float>(i));
    }
    AudioSynth::MixInto(bar, Pluck(bass, barSeconds * 0.45f, Waveform::Sine, 0.4f));
    AudioSynth::MixInto(bar, Pluck(bass, barSeconds * 0.45f, Waveform::Sine, 0.35f), barSeconds * 0.5f);
    // In a 2 s bar the last pluck starts at 1.75 s and runs to 2.125 s. Cutting back to exactly 2
    // s, 88200 frames, keeps the next bar on the beat and the loop at its declared length.
    bar.resize(static_cast<size_t>(std::lround(barSeconds * kRate)));
    return bar;
}

// A clip made on first need. Its length in frames at kRate is declared here, so a clip can be played (or
// timed by a mixer nobody hears) without being made; the content test checks each against its synthesis.
AudioClipPtr Lazy(const char* name, int64_t frames, std::function<Buffer()> make) {
    // Storing the recipe runs none of it. When `make` does run, it must return exactly `frames`
    // samples.
    return platform::AudioClip::CreateLazy(name, frames, 1, kRate, std::move(make));
}

std::vector<AudioPair> Kinds() {
    // Kinds with several clips hold variants of one recipe with other pitches or seeds. For
    // staggered notes, the count comes from the last note's start plus its length.
    return {
        {AudioType::ClickButton,
         {Lazy("sfx_click_a", 1544, [] { return Click(2200.0f, 1800.0f); }),
          Lazy("sfx_click_b", 1544, [] { return Click(2000.0f, 1600.0f); })}},
        {AudioType::ClickExit, {Lazy("sfx_click_exit", 3528, ExitClick)}},
        {AudioType::CoinSpawn,
         {Lazy("sfx_coin_spawn_a", 9261, [] { return CoinSparkle(kE6, kG6); }),
          Lazy("sfx_coin_spawn_b", 9261, [] { return CoinSparkle(kC6, kE6); })}},
        {AudioType::CoinArrive,
         {Lazy("sfx_cash_a", 18081, [] { return Cash(1); }),
          Lazy("sfx_cash_b", 18081, [] { return Cash(2); })}},
        {AudioType::NextCard, {Lazy("sfx_next_card", 7938, CardFlip)}},
        {AudioType::PopupText, {Lazy("sfx_popup", 3969, Pop)}},
        {AudioType::SpawnBuilding, {Lazy("sfx_spawn_building", 23814, Construction)}},
        {AudioType::MoveBuilding, {Lazy("sfx_move_building", 9702, Slide)}},
        {AudioType::DropBuilding, {Lazy("sfx_drop_building", 13230, Drop)}},
        {AudioType::Fanfare1, {Lazy("sfx_fanfare", 47628, Fanfare)}},
        {AudioType::OpenNewCitizen, {Lazy("sfx_new_citizen", 38808, DingDong)}},
        {AudioType::CollectResources, {Lazy("sfx_collect", 17199, Chime)}},
        {AudioType::RequestTruck, {Lazy("sfx_request_truck", 19404, Horn)}},
        {AudioType::SuperCharge, {Lazy("sfx_supercharge", 30870, Charge)}},
        {AudioType::QuickMovement, {Lazy("sfx_quick_movement", 11025, QuickWhoosh)}},
        {AudioType::HoldBuilding, {Lazy("sfx_hold_building", 4410, Hold)}},
        {AudioType::LiftBuilding, {Lazy("sfx_lift_building", 7938, Lift)}},
        {AudioType::AdvisorTalking,
         {Lazy("sfx_advisor_a", 19184,
               [] {
                   return Babble({220.0f, 260.0f, 240.0f, 300.0f, 250.0f, 210.0f});
               }),
          Lazy("sfx_advisor_b", 15876,
               [] {
                   return Babble({260.0f, 230.0f, 280.0f, 240.0f, 320.0f});
               }),
          Lazy("sfx_advisor_c", 22491,
               [] {
                   return Babble({240.0f, 290.0f, 250.0f, 220.0f, 270.0f, 300.0f, 230.0f});
               })}},
        {AudioType::Fireworks,
         {Lazy("sfx_fireworks_a", 30870, [] { return Bang(121); }),
          Lazy("sfx_fireworks_b", 30870, [] { return Bang(131); })}},
        {AudioType::CarIdle, {Lazy("sfx_car_idle", 26460, Engine)}},
        {AudioType::Cheering, {Lazy("sfx_cheering", 61740, Crowd)}},
    };
}

// Callers pick these by position, so inserting or reordering changes what they play, and
// kCleanUpClip and kTickClip must follow. These are separate clip objects from those in Kinds even
// where name and recipe match, so a recipe with a new length needs its count changed in both
// lists.
std::vector<AudioClipPtr> Indexed() {
    return {
        Lazy("clip_click", 1544, [] { return Click(2200.0f, 1800.0f); }),
        Lazy("sfx_click_exit", 3528, ExitClick),
        Lazy("clip_coin", 9261, [] { return CoinSparkle(kE6, kG6); }),
        Lazy("clip_chime", 17199, Chime),
        Lazy("sfx_clean_up", 15435, CleanUp),
        Lazy("sfx_quick_movement", 11025, QuickWhoosh),
        Lazy("sfx_tick", 3087, Tick),
        Lazy("sfx_drop_building", 13230, Drop),
    };
}

Buffer Music() {
    constexpr float kBar = 2.0f;
    const Buffer c = MusicBar({kC4, kE4, kG4}, kC3, kBar);
    const Buffer am = MusicBar({kA3, kC4, kE4}, kA2, kBar);
    const Buffer f = MusicBar({kF3, kA3, kC4}, kF2, kBar);
    const Buffer g = MusicBar({kG3, kB3, kD4}, kG2, kBar);
    // Four 2 s bars make 8 s, 352800 frames. Concat takes pointers, so the bars must stay alive
    // until it returns. Finish runs on the whole loop, giving the bars one common gain instead of
    // levelling each.
    Buffer loop = AudioSynth::Concat({&c, &am, &f, &g});
    return Finish(std::move(loop), 0.5f);
}

struct Library {
    std::vector<AudioPair> Kinds;
    std::vector<AudioClipPtr> Indexed;
    AudioClipPtr Music;
};

// One library per process: clips are immutable once made, so every load of the scene shares them and each
// is made at most once, when first heard.
const Library& Clips() {
    // A function-local static is built on the first call, once even with several threads. That
    // builds just the lazy clips, not their samples.
    static const Library library{Kinds(), Indexed(), Lazy("music_loop", 352800, Music)};
    return library;
}

} // namespace

std::vector<AudioPair> AudioContent::SoundsByKind() {
    return Clips().Kinds;
}

std::vector<AudioClipPtr> AudioContent::IndexedClips() {
    return Clips().Indexed;
}

AudioClipPtr AudioContent::MusicLoop() {
    return Clips().Music;
}

void AudioContent::Install(AudioManager& manager) {
    manager.m_audioClips = SoundsByKind();
    manager.audioClip = IndexedClips();
    // The source sits on a child object of the manager. It is only configured here; nothing in
    // this function starts it.
    platform::GameObject* musicObject = platform::GameObject::Create("BGM", manager.GetTransform());
    auto* music = musicObject->AddComponent<platform::AudioSource>();
    music->SetClip(MusicLoop());
    music->SetLoop(true);
    music->SetVolume(0.6f);
    manager.AudioSourceBGM = music;
    platform::AudioSystem::Get().Mixer().SetGroupLimit(kCarIdleGroup, kCarIdleAudible);
}
