#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace platform {
class Texture2D;
}

namespace platform::sdl {

// Texture coordinates of a rectangle, min to max.
struct UvBox {
    Vector2 Min;
    Vector2 Max;
    bool Empty() const { return !(Min.x < Max.x && Min.y < Max.y); }
    bool operator==(const UvBox&) const = default;
};

// The part of a rectangle of texture coordinates where bilinear taps can reach a texel that is not fully
// transparent. Outside it an image blends nothing into the picture, so the UI trims its quads to it: a
// marker's round bubble or a small icon on a wide sprite costs a software rasteriser only the pixels it
// colours. Answers are kept per texture version and rectangle.
class GlOpaqueArea {
public:
    // Empty when the whole rectangle is transparent; none for a repeating or incomplete texture.
    std::optional<UvBox> Find(const Texture2D& texture, const UvBox& box);
    static std::optional<UvBox> Scan(const Texture2D& texture, const UvBox& box);

private:
    struct Key {
        std::uint64_t Texture;
        std::uint64_t Version;
        UvBox Box;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, std::optional<UvBox>, KeyHash> m_found;
};

} // namespace platform::sdl
