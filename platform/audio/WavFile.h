#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// RIFF/WAVE reading (8/16/24/32-bit integer PCM, 32-bit float, plain or extensible headers) and 16-bit
// writing. Malformed input is logged and yields no clip.
class WavFile {
public:
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name);
    static std::vector<uint8_t> Encode16(const AudioClip& clip);
};

} // namespace platform
