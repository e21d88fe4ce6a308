#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace platform {
class Texture2D;
}

namespace platform::sdl {

// Answers whether a texture samples to one colour all over a rectangle of texture coordinates, taking in
// every texel that bilinear filtering can reach from inside it. Where it does, the UI draws that part
// without sampling (the plain middle of a sliced panel): a software rasteriser spends most of a textured
// pixel on the filtering. Answers are kept per texture version and rectangle.
class GlUniformTexels {
public:
    std::optional<Color32> Find(const Texture2D& texture, Vector2 uvMin, Vector2 uvMax);
    static std::optional<Color32> Scan(const Texture2D& texture, Vector2 uvMin, Vector2 uvMax);

private:
    struct Key {
        std::uint64_t Texture;
        std::uint64_t Version;
        float U0, V0, U1, V1;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, std::optional<Color32>, KeyHash> m_found;
};

} // namespace platform::sdl
