/*
 * Converts between WAV bytes and audio clips. Load reads a whole file and hands it to Decode,
 * which walks the chunks, noting the format and where the samples lie, and converts samples only
 * after the format has been checked. Failures are logged and come back as a null clip. Encode16
 * goes the other way and writes 16-bit PCM behind a fixed 44-byte header.
 */
#include "platform/audio/WavFile.h"

#include "platform/scene/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace platform {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// ParseFormat fills this by position, so the field order matters.
struct WavFormat {
    uint16_t Tag = 0;
    uint16_t Channels = 0;
    uint32_t Rate = 0;
    uint16_t Bits = 0;
};

uint16_t ReadU16(const uint8_t* p) {
    // Assembling values byte by byte gives little-endian results on any host and works at
    // unaligned addresses.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void WriteU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void WriteU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    }
}
void WriteTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

std::optional<WavFormat> ParseFormat(const uint8_t* p, uint32_t size) {
    // The fields read below end at byte 16. A shorter chunk yields no format, which Decode reports
    // as a missing one.
    if (size < 16) {
        return std::nullopt;
    }
    WavFormat format{ReadU16(p), ReadU16(p + 2), ReadU32(p + 4), ReadU16(p + 14)};
    if (format.Tag == kFormatExtensible && size >= 26) {
        format.Tag = ReadU16(p + 24); // first two bytes of the sub-format GUID hold the plain tag
    }
    return format;
}

float DecodeSample(const uint8_t* p, const WavFormat& format) {
    if (format.Tag == kFormatFloat) {
        float value = 0.0f;
        // Sample data may be unaligned, so the bytes are copied instead of read through a float
        // pointer.
        std::memcpy(&value, p, sizeof(value));
        return value;
    }
    switch (format.Bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that their sign bit becomes the word's,
        // and the shift back extends it: FF FF FF becomes -256, then -1.
        int32_t v =
            static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                 static_cast<uint32_t>(p[2]) << 24);
        return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<int32_t>(ReadU32(p))) / 2147483648.0f;
    }
}

bool IsSupported(const WavFormat& format) {
    // Has to pass before decoding: Decode takes a remainder by the channel count and divides by
    // the sample size, and DecodeSample treats other bit depths as 32-bit.
    if (format.Channels == 0 || format.Rate == 0) {
        return false;
    }
    if (format.Tag == kFormatFloat) {
        return format.Bits == 32;
    }
    return format.Tag == kFormatPcm &&
           (format.Bits == 8 || format.Bits == 16 || format.Bits == 24 || format.Bits == 32);
}

std::shared_ptr<AudioClip> Fail(const std::string& name, std::string_view reason) {
    Log::Error("WAV " + name + ": " + std::string(reason));
    return nullptr;
}

} // namespace

std::shared_ptr<AudioClip> WavFile::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Fail(path, "cannot open file");
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Decode(bytes, path);
}

std::shared_ptr<AudioClip> WavFile::Decode(std::span<const uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Fail(name, "not a RIFF/WAVE file");
    }
    std::optional<WavFormat> format;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t available = bytes.size() - pos - 8;
        // A chunk may claim more than is there: if it declares 1000 bytes and 600 remain, 600 are
        // used, so a cut-off file still plays as far as it goes.
        uint32_t usable = static_cast<uint32_t>(std::min<size_t>(size, available));
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = ParseFormat(chunk + 8, usable);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = usable;
        }
        // Chunks are padded to an even length, so a 5-byte chunk advances by 8 + 5 + 1 = 14.
        // Unknown chunks are skipped this way, and fmt and data may come in either order.
        pos += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    if (!format) {
        return Fail(name, "missing fmt chunk");
    }
    if (!IsSupported(*format)) {
        return Fail(name, "unsupported sample format");
    }
    if (data == nullptr) {
        return Fail(name, "missing data chunk");
    }
    size_t bytesPerSample = format->Bits / 8;
    // Partial samples and then partial frames are dropped: 11 bytes of 16-bit stereo hold 5 whole
    // samples, of which 4 are kept as two frames.
    size_t count = dataSize / bytesPerSample;
    count -= count % format->Channels;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = DecodeSample(data + i * bytesPerSample, *format);
    }
    return AudioClip::Create(std::move(name), std::move(samples), format->Channels,
                             static_cast<int>(format->Rate));
}

std::vector<uint8_t> WavFile::Encode16(const AudioClip& clip) {
    auto samples = clip.Data();
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    uint16_t channels = static_cast<uint16_t>(clip.Channels());
    uint32_t rate = static_cast<uint32_t>(clip.Frequency());
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    WriteTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 header bytes plus the
    // data.
    WriteU32(out, 36 + dataSize);
    WriteTag(out, "WAVE");
    WriteTag(out, "fmt ");
    WriteU32(out, 16);
    WriteU16(out, kFormatPcm);
    WriteU16(out, channels);
    WriteU32(out, rate);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    WriteU32(out, rate * channels * 2);
    WriteU16(out, static_cast<uint16_t>(channels * 2));
    WriteU16(out, 16);
    WriteTag(out, "data");
    WriteU32(out, dataSize);
    for (float s : samples) {
        float clamped = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps 1.0 within int16_t, and the clamp does the same for louder mixes.
        // Decode divides by 32768, so full scale returns as about 0.99997.
        WriteU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
    }
    return out;
}

} // namespace platform
