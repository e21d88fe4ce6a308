/*
 * Decodes WAV files assembled byte by byte in memory, so the reader is tested without leaning on
 * the encoder, and then checks the encoder by a round trip. Generated sound is judged by its
 * length, peak and number of sign changes instead of sample by sample. Broken files must yield
 * null together with a log line that carries the name passed in.
 */
#include "platform/audio/AudioSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Writes the chunks by hand with an extra LIST chunk before the format, which a reader has to step
// over. No pad byte follows the data, so callers should pass an even number of bytes.
std::vector<uint8_t> WavBytes(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                              const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    // RIFF numbers are little-endian, so the low byte goes first whatever the host's byte order.
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(t[i]));
        }
    };
    tag("RIFF");
    // The size covers all that follows this field: 50 bytes of tags, headers and chunk bodies plus
    // the data. Two data bytes give 52, in a file of 60.
    u32(static_cast<uint32_t>(4 + 8 + 16 + 8 + 6 + 8 + data.size()));
    tag("WAVE");
    tag("LIST");
    // The pad byte is not counted in the size. A reader that moves on by 5 instead of 6 lands on
    // the pad and misses the format chunk.
    u32(5);
    for (int i = 0; i < 6; ++i) {
        out.push_back(0); // odd-sized chunk with its pad byte
    }
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Multiplying before dividing keeps sample sizes below a byte right: 8000 * 1 * 4 / 8 = 4000.
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(WavFileTest, DecodesEachSampleFormat) {
    float half = 0.5f;
    std::array<uint8_t, 4> floatBytes{};
    std::memcpy(floatBytes.data(), &half, 4);
    // Format 1 is integer PCM and 3 is float. 8-bit samples are unsigned around 128, so 192 gives
    // 64 / 128 = 0.5. The 16-bit bytes read 0x4000, or 16384 / 32768 = 0.5. The 24-bit value
    // 0xC00000 must be sign-extended to give -0.5.
    struct Case {
        const char* Name;
        uint16_t Format;
        uint16_t Bits;
        std::vector<uint8_t> Data;
        float First;
    } cases[] = {
        {"8-bit", 1, 8, {192, 64}, 0.5f},
        {"16-bit", 1, 16, {0x00, 0x40, 0x00, 0xC0}, 0.5f},
        {"24-bit", 1, 24, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}, -0.5f},
        {"32-bit float", 3, 32, {floatBytes[0], floatBytes[1], floatBytes[2], floatBytes[3]}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto clip = WavFile::Decode(WavBytes(c.Format, 1, 22050, c.Bits, c.Data), c.Name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_NEAR(clip->Sample(0, 0), c.First, 1e-6f);
    }
}

TEST(WavFileTest, EncodeRoundTripsAStereoClip) {
    // Six interleaved values in two channels make three samples per channel.
    auto clip = AudioClip::Create("stereo", {0.25f, -0.25f, 1.0f, -1.0f, 0.0f, 0.5f}, 2, 44100);
    auto back = WavFile::Decode(WavFile::Encode16(*clip), "back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->Samples(), 3);
    for (size_t i = 0; i < clip->Data().size(); ++i) {
        // The tolerance is two 16-bit steps. It is needed for 1.0 in particular, as the largest
        // 16-bit value is 32767 / 32768.
        EXPECT_NEAR(back->Data()[i], clip->Data()[i], 1.0f / 16384.0f);
    }
}

TEST(WavFileTest, RejectsMalformedFilesWithALogLine) {
    std::vector<uint8_t> truncated = WavBytes(1, 1, 8000, 16, {});
    // The RIFF header takes 12 bytes and the LIST chunk 14, so the cut at 30 falls right after the
    // "fmt " tag, before its size.
    truncated.resize(30);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Message;
    } cases[] = {
        {"empty", {}, "WAV empty: not a RIFF/WAVE file"},
        {"adpcm", WavBytes(2, 1, 8000, 4, {0, 0}), "WAV adpcm: unsupported sample format"},
        {"truncated", truncated, "WAV truncated: missing fmt chunk"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an earlier message from satisfying a later check.
        LogCapture log;
        EXPECT_EQ(WavFile::Decode(c.Bytes, c.Name), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.Message)) << c.Name;
    }
    LogCapture log;
    EXPECT_EQ(WavFile::Load("/nonexistent/sound.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "WAV /nonexistent/sound.wav: cannot open file"));
}

// Zero counts as positive, so a step from a negative sample to 0 is a crossing and one from 0 to a
// positive sample is not.
int ZeroCrossings(const AudioSynth::Buffer& buffer) {
    int count = 0;
    for (size_t i = 1; i < buffer.size(); ++i) {
        if ((buffer[i - 1] < 0.0f) != (buffer[i] < 0.0f)) {
            ++count;
        }
    }
    return count;
}

float Peak(const AudioSynth::Buffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

TEST(AudioSynthTest, TonesHaveTheirLengthPitchAndLevel) {
    for (Waveform waveform : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Sawtooth}) {
        // 440 Hz for half a second is 220 periods, hence 440 crossings; the tolerance of 2 covers
        // the two ends.
        auto tone = AudioSynth::Tone(440.0f, 0.5f, waveform, 0.4f, 44100);
        EXPECT_EQ(tone.size(), 22050u);
        EXPECT_NEAR(Peak(tone), 0.4f, 0.01f);
        // Two crossings per period (the sawtooth's second is its drop).
        EXPECT_NEAR(ZeroCrossings(tone), 440, 2);
    }
    const float notes[] = {261.6f, 329.6f, 392.0f};
    // The level applies to the whole chord: three notes at 0.6 each could add up to 1.8.
    EXPECT_LE(Peak(AudioSynth::Chord(notes, 0.5f, Waveform::Sine, 0.6f)), 0.6f + 1e-5f);
    auto sweep = AudioSynth::Sweep(200.0f, 800.0f, 1.0f);
    // Each slice is 4410 samples, a tenth of a second at 44100 Hz, so the rise in pitch shows as
    // more crossings at the end.
    EXPECT_LT(ZeroCrossings({sweep.begin(), sweep.begin() + 4410}),
              ZeroCrossings({sweep.end() - 4410, sweep.end()}));
}

TEST(AudioSynthTest, EnvelopeNoiseAndAssembly) {
    // At a rate of 1000 an index is a time in milliseconds, and a full-level square wave shows the
    // envelope as its magnitude. Attack ends at 100, decay at 200, and release runs from 300 to
    // 500, so 250 lies in the sustain.
    auto tone = AudioSynth::Tone(300.0f, 0.5f, Waveform::Square, 1.0f, 1000);
    AudioSynth::ApplyEnvelope(tone, Adsr{0.1f, 0.1f, 0.5f, 0.2f}, 1000);
    EXPECT_NEAR(std::fabs(tone[0]), 0.0f, 1e-6f) << "attack starts silent";
    EXPECT_NEAR(std::fabs(tone[100]), 1.0f, 0.02f) << "attack peak";
    EXPECT_NEAR(std::fabs(tone[250]), 0.5f, 1e-4f) << "sustain level";
    EXPECT_LT(std::fabs(tone.back()), 0.01f) << "release ends near silence";

    EXPECT_EQ(AudioSynth::Noise(0.1f, 0.5f, 7), AudioSynth::Noise(0.1f, 0.5f, 7)) << "same seed, same noise";
    EXPECT_NE(AudioSynth::Noise(0.1f, 0.5f, 7), AudioSynth::Noise(0.1f, 0.5f, 8));
    auto burst = AudioSynth::NoiseBurst(0.5f, 0.8f, 800.0f, 3);
    EXPECT_LE(Peak(burst), 0.8f + 1e-5f);
    EXPECT_LT(Peak({burst.end() - 2000, burst.end()}), 0.1f) << "the burst decays";

    auto a = AudioSynth::Tone(100.0f, 0.2f);
    auto b = AudioSynth::Silence(0.3f);
    EXPECT_EQ(AudioSynth::Concat({&a, &b, &a}).size(), a.size() * 2 + b.size());
    // A mix is as long as its longer input, here the 0.3 seconds of silence.
    EXPECT_EQ(AudioSynth::Mix(a, b).size(), b.size());
    AudioSynth::Buffer sequence;
    AudioSynth::MixInto(sequence, a, 0.5f);
    // Mixing into an empty buffer grows it: 22050 samples of lead, then the tone.
    EXPECT_EQ(sequence.size(), static_cast<size_t>(0.5f * 44100) + a.size());
    auto clip = AudioSynth::ToClip("blip", a);
    EXPECT_NEAR(clip->Length(), 0.2f, 1e-4f);
    EXPECT_EQ(clip->Name(), "blip");
}

} // namespace
} // namespace platform
