#pragma once

#include "platform/sdl/GlSpriteBatch.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::sdl {

// How UI triangles shade: a colour image, glyph coverage in a texture's red channel, or vertex colours alone.
enum class UiShading { Image, Glyphs, Flat };

// A scissor rectangle in pixels, or none.
struct UiScissor {
    bool Enabled = false;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const UiScissor&) const = default;
};

// How a UI batch draws: its shading and texture under one scissor rectangle.
struct UiBatchKey {
    UiShading Shading = UiShading::Image;
    std::uint32_t Texture = 0;
    UiScissor Clip;
    bool operator==(const UiBatchKey&) const = default;
};

// An axis-aligned screen area, in pixels.
struct UiArea {
    float X0 = 0.0f;
    float Y0 = 0.0f;
    float X1 = 0.0f;
    float Y1 = 0.0f;
    bool Overlaps(const UiArea& other) const {
        return X0 < other.X1 && other.X0 < X1 && Y0 < other.Y1 && other.Y0 < Y1;
    }
};

// Sorts the UI's triangles into as few draws as keeps the picture: geometry goes into the latest batch of
// its key that no later batch's geometry overlaps, so whatever overlaps still blends in the order it was
// added, and text between panels no longer splits the panels' draw.
class GlUiBatches {
public:
    struct Batch {
        UiBatchKey Key;
        SpriteGeometry Geometry;
        // Null while some of the geometry's area is unknown (seen through a camera): then it may overlap
        // anything.
        std::optional<UiArea> Bounds;
        std::vector<UiArea> Areas;
    };

    // The geometry to add triangles covering `area` to; without an area, they may cover anything.
    SpriteGeometry& Place(const UiBatchKey& key, const std::optional<UiArea>& area);
    std::span<const Batch> Batches() const { return {m_batches.data(), m_used}; }
    bool Empty() const { return m_used == 0; }
    void Clear();

private:
    // The first batch that geometry over `area` may join: the one after the last that it overlaps.
    std::size_t FirstFree(const std::optional<UiArea>& area) const;
    static bool Overlaps(const Batch& batch, const std::optional<UiArea>& area);

    // Batches in use come first; the rest keep their storage for the next frame.
    std::vector<Batch> m_batches;
    std::size_t m_used = 0;
};

} // namespace platform::sdl
