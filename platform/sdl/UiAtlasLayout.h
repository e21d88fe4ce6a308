#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::sdl {

// Where a texture's texels sit on an atlas page, in texels; a gutter of its edge texels surrounds them.
struct UiAtlasSlot {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// Packs textures in shelves on one page, each inside a gutter one texel wide.
class UiAtlasShelves {
public:
    static constexpr int kGutter = 1;

    UiAtlasShelves(int width, int height) : m_width(width), m_height(height) {}

    // The texels' place, or none when the page has no room left for them.
    std::optional<UiAtlasSlot> Place(int width, int height);
    void Clear();

private:
    struct Shelf {
        int Y = 0;
        int Height = 0;
        int NextX = 0;
    };

    int m_width;
    int m_height;
    std::vector<Shelf> m_shelves;
    int m_nextShelfY = 0;
};

// A texture's texels with a gutter of copies of the edge texels around them: with bilinear filtering its
// edges then sample on the page just as they did clamped on their own.
std::vector<Color32> WithGutter(std::span<const Color32> pixels, int width, int height);

// The texture coordinates of a texture moved onto a page.
struct UiAtlasRegion {
    std::uint32_t Page = 0;
    // Texel offset, texture size and page size.
    Vector2 Offset;
    Vector2 Size;
    Vector2 PageSize;

    UiAtlasRegion(std::uint32_t page, const UiAtlasSlot& slot, int pageWidth, int pageHeight);
    // Whether the texture coordinates in [uvMin, uvMax] sample the same on the page: their bilinear taps
    // stay on the texture or its gutter.
    bool Covers(Vector2 uvMin, Vector2 uvMax) const;
    Vector2 Remap(Vector2 uv) const;
};

} // namespace platform::sdl
