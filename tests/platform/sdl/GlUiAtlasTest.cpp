/*
 * Places textures in a GlUiAtlas and reads the page back from OpenGL to see that the pixels really
 * arrived, which is why these tests run on the window fixture. Every frame starts with BeginFrame,
 * and Find both looks a texture up and, if there is room, copies it in; it returns the region, or
 * nothing when the texture has to be drawn on its own. Find also marks the texture as drawn in
 * this frame, which later decides whether a full atlas may start over.
 */
#include "platform/sdl/GlUiAtlas.h"

#include "DesktopWindowFixture.h"
#include "platform/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// Width of the border on each side of a placed texture, so a texture of side n takes n + 2 * g
// texels of the page each way.
constexpr int g = UiAtlasShelves::kGutter;

// A texture whose texels all differ: red is the texture's shade, green and blue the texel's place.
std::shared_ptr<Texture2D> Square(int side, std::uint8_t shade, WrapMode wrap = WrapMode::Clamp,
                                  FilterMode filter = FilterMode::Bilinear) {
    auto texture = Texture2D::Create(side, side);
    texture->SetWrap(wrap);
    texture->SetFilter(filter);
    std::vector<Color32> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            pixels.emplace_back(shade, static_cast<std::uint8_t>(20 * x), static_cast<std::uint8_t>(20 * y),
                                255);
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Needs the window's GL context to be current and leaves the page bound. The pixels are four bytes
// each, so rows come back without padding and a texel is found at y * size + x.
std::vector<Color32> ReadPage(GLuint name, int size) {
    std::vector<Color32> pixels(static_cast<std::size_t>(size) * size);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The page holds the texture inside its gutter where the region says.
void ExpectOnPage(const GlUiAtlas& atlas, const UiAtlasRegion& region, const Texture2D& texture,
                  int pageSize) {
    const std::vector<Color32> page = ReadPage(atlas.PageTexture(region.Page), pageSize);
    const std::vector<Color32> framed = WithGutter(texture.GetPixels32(), texture.Width(), texture.Height());
    // The region's offset points at the texture's own first texel, inside the gutter, so the
    // framed copy starts g to the left and below.
    const int left = static_cast<int>(region.Offset.x) - g;
    const int bottom = static_cast<int>(region.Offset.y) - g;
    const int width = texture.Width() + 2 * g;
    for (int y = 0; y < texture.Height() + 2 * g; ++y) {
        for (int x = 0; x < width; ++x) {
            // A failed assertion here leaves only this helper; the test that called it carries on.
            ASSERT_EQ(page[static_cast<std::size_t>(bottom + y) * pageSize + left + x],
                      framed[static_cast<std::size_t>(y) * width + x])
                << "at " << x << ", " << y << " of the framed texture";
        }
    }
}

class GlUiAtlasTest : public platform::testing::DesktopWindowFixture {};

TEST_F(GlUiAtlasTest, TexturesAreCopiedInTheirGutterAndAgainWhenTheirPixelsChange) {
    constexpr int kPage = 16;
    GlUiAtlas atlas(kPage, 1);
    atlas.BeginFrame();
    const auto first = Square(4, 10);
    const auto second = Square(3, 200);
    const std::optional<UiAtlasRegion> firstRegion = atlas.Find(first.get());
    const std::optional<UiAtlasRegion> secondRegion = atlas.Find(second.get());
    ASSERT_TRUE(firstRegion && secondRegion);
    ExpectOnPage(atlas, *firstRegion, *first, kPage);
    ExpectOnPage(atlas, *secondRegion, *second, kPage);

    second->SetPixel(2, 0, Color::Magenta());
    // Apply is what publishes the changed pixel; the next Find then has to copy the texture again.
    second->Apply();
    const std::optional<UiAtlasRegion> changed = atlas.Find(second.get());
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->Offset, secondRegion->Offset) << "a new version keeps its place";
    ExpectOnPage(atlas, *changed, *second, kPage);
    // The new copy of the second texture must not spill over its neighbour on the page.
    ExpectOnPage(atlas, *firstRegion, *first, kPage);

    // A clamped, bilinear texture of this size was accepted above, so it is the wrap mode here and
    // the filter on the next line that get these refused.
    EXPECT_FALSE(atlas.Find(Square(4, 30, WrapMode::Repeat).get())) << "repeating";
    EXPECT_FALSE(atlas.Find(Square(4, 30, WrapMode::Clamp, FilterMode::Point).get())) << "nearest-sampled";
    // 15 texels fit a page of 16, but not with a gutter on both sides.
    EXPECT_FALSE(atlas.Find(Square(15, 30).get())) << "larger than a page with its gutter";
    EXPECT_FALSE(atlas.Find(nullptr));
}

TEST_F(GlUiAtlasTest, AFullAtlasStartsOverOnlyOnceATextureOnItWentUndrawn) {
    // A page of 16 texels holds four 6 x 6 textures in their gutters; a fifth has no room.
    GlUiAtlas atlas(16, 1);
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (std::uint8_t i = 0; i < 5; ++i) {
        textures.push_back(Square(6, static_cast<std::uint8_t>(40 * i)));
    }
    // Plays one frame that draws textures from up to but not including to, and reports for each
    // whether it got a place. The order matters: when the page is full, the later ones go without.
    const auto draw = [&](std::size_t from, std::size_t to) {
        atlas.BeginFrame();
        std::vector<bool> placed;
        for (std::size_t i = from; i < to; ++i) {
            placed.push_back(atlas.Find(textures[i].get()).has_value());
        }
        return placed;
    };
    EXPECT_EQ(draw(0, 5), (std::vector<bool>{true, true, true, true, false}));
    const Vector2 firstPlace = atlas.Find(textures[0].get())->Offset;
    EXPECT_EQ(draw(0, 5), (std::vector<bool>{true, true, true, true, false}))
        << "every texture on the page was drawn: the fifth keeps its own";
    EXPECT_EQ(atlas.Find(textures[0].get())->Offset, firstPlace);
    // The frame before this one drew all four textures on the page, so nothing is given up yet.
    // That the first is missing now can only count from the next frame on, and no Find may touch
    // it in between.
    EXPECT_EQ(draw(1, 5), (std::vector<bool>{true, true, true, false})) << "the first still holds its place";
    EXPECT_EQ(draw(1, 5), (std::vector<bool>{true, true, true, true}))
        << "the first went undrawn: room for the fifth";
    // After the start over the fifth texture's own pixels must be on the page, not those of
    // whichever texture held the spot before.
    ExpectOnPage(atlas, *atlas.Find(textures[4].get()), *textures[4], 16);
}

} // namespace
} // namespace platform::sdl
