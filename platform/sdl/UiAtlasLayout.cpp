/*
 * Packs textures onto an atlas page and converts their coordinates to it. Place reserves a
 * texture's size plus gutter but returns the inner rectangle, so the padded texels from WithGutter
 * belong one gutter left of and above the slot's X and Y. UiAtlasRegion then tests and maps
 * coordinates using that slot.
 */
#include "platform/sdl/UiAtlasLayout.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// A tap at a quarter texel outside the edge still reads the edge and the gutter alone.
constexpr float kReach = 0.25f;

// The slack is a quarter texel in texture coordinates: at size 64 it is 0.25 / 64 = 0.0039, so a
// max of 1.003 passes and 1.01 does not.
bool Within(float min, float max, float size) {
    const float slack = kReach / size;
    return min >= -slack && max <= 1.0f + slack;
}

} // namespace

// Takes the first shelf that fits, else opens one as high as this texture. On a page 64 wide, 30
// by 10 textures take 32 by 12 each: the slots start at (1, 1), (33, 1), then (1, 13) on a second
// shelf.
std::optional<UiAtlasSlot> UiAtlasShelves::Place(int width, int height) {
    const int outerWidth = width + 2 * kGutter;
    const int outerHeight = height + 2 * kGutter;
    if (width <= 0 || height <= 0 || outerWidth > m_width) {
        return std::nullopt;
    }
    for (Shelf& shelf : m_shelves) {
        if (outerHeight <= shelf.Height && shelf.NextX + outerWidth <= m_width) {
            const UiAtlasSlot slot{shelf.NextX + kGutter, shelf.Y + kGutter, width, height};
            shelf.NextX += outerWidth;
            return slot;
        }
    }
    // A refusal changes nothing, so a smaller texture may still fit afterwards.
    if (m_nextShelfY + outerHeight > m_height) {
        return std::nullopt;
    }
    m_shelves.push_back({m_nextShelfY, outerHeight, outerWidth});
    const UiAtlasSlot slot{kGutter, m_nextShelfY + kGutter, width, height};
    m_nextShelfY += outerHeight;
    return slot;
}

// Slots handed out earlier may be given out again after this.
void UiAtlasShelves::Clear() {
    m_shelves.clear();
    m_nextShelfY = 0;
}

// Needs a width and height of at least 1 and width * height pixels. A row A B C becomes A A B C C,
// and clamping the row repeats the first and last rows, corners included.
std::vector<Color32> WithGutter(std::span<const Color32> pixels, int width, int height) {
    constexpr int g = UiAtlasShelves::kGutter;
    const int outerWidth = width + 2 * g;
    std::vector<Color32> out(static_cast<std::size_t>(outerWidth) * (height + 2 * g));
    for (int y = 0; y < height + 2 * g; ++y) {
        const int row = std::clamp(y - g, 0, height - 1);
        const Color32* source = pixels.data() + static_cast<std::size_t>(row) * width;
        Color32* target = out.data() + static_cast<std::size_t>(y) * outerWidth;
        std::fill(target, target + g, source[0]);
        std::copy(source, source + width, target + g);
        std::fill(target + g + width, target + outerWidth, source[width - 1]);
    }
    return out;
}

UiAtlasRegion::UiAtlasRegion(std::uint32_t page, const UiAtlasSlot& slot, int pageWidth, int pageHeight)
    : Page(page), Offset(static_cast<float>(slot.X), static_cast<float>(slot.Y)),
      Size(static_cast<float>(slot.Width), static_cast<float>(slot.Height)),
      PageSize(static_cast<float>(pageWidth), static_cast<float>(pageHeight)) {}

bool UiAtlasRegion::Covers(Vector2 uvMin, Vector2 uvMax) const {
    return Within(uvMin.x, uvMax.x, Size.x) && Within(uvMin.y, uvMax.y, Size.y);
}

// With offset 33, size 30 and page 64, 0.5 maps to (33 + 15) / 64 = 0.75.
Vector2 UiAtlasRegion::Remap(Vector2 uv) const {
    return {(Offset.x + uv.x * Size.x) / PageSize.x, (Offset.y + uv.y * Size.y) / PageSize.y};
}

} // namespace platform::sdl
