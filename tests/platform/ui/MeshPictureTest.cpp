/*
 * Checks pictures drawn from meshes by reading their pixels: framing, lighting and tint, depth,
 * and empty input. Each test builds meshes, lists them as parts with an optional transform and
 * tint, and draws them into a sprite image. Parts hold raw pointers, so the meshes must outlive
 * the call to Draw. The checks use ranges and comparisons between channels instead of exact
 * colours, which leaves the shading free to change.
 */
#include "platform/ui/MeshPicture.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Color32;
using platform::Matrix4x4;
using platform::MeshPicture;
using platform::SpriteImage;
using platform::Vector3;

// Starts inside out, so the first inked pixel replaces all four bounds. An image without ink keeps
// Left greater than Right.
struct Extent {
    int Left = 1 << 20;
    int Right = -1;
    int Bottom = 1 << 20;
    int Top = -1;
};

Extent InkExtent(const SpriteImage& image) {
    Extent extent;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            // Faint edge pixels count as ink too, since an alpha above zero is enough.
            if (image.At(x, y).a > 0) {
                extent = {std::min(extent.Left, x), std::max(extent.Right, x), std::min(extent.Bottom, y),
                          std::max(extent.Top, y)};
            }
        }
    }
    return extent;
}

Color32 Centre(const SpriteImage& image) {
    return image.At(image.Width / 2, image.Height / 2);
}

TEST(MeshPictureTest, AModelIsFittedInsideTheMarginOnAClearBackground) {
    const auto box =
        platform::MeshBuilder::Box({1.0f, 3.0f, 1.0f}, {200, 120, 80, 255}, {5.0f, 40.0f, -2.0f});
    const MeshPicture::Part parts[] = {{box.get()}};
    MeshPicture::View view;
    view.Width = 64;
    view.Height = 48;
    view.Margin = 3;
    const SpriteImage image = MeshPicture::Draw(parts, view);
    ASSERT_EQ(image.Width, 64);
    ASSERT_EQ(image.Height, 48);
    const Extent ink = InkExtent(image);
    // A margin of 3 leaves columns 3 to 60 and rows 3 to 44; the bounds allow one pixel more on
    // each side.
    EXPECT_GE(ink.Left, 2);
    EXPECT_LE(ink.Right, 61);
    EXPECT_GE(ink.Bottom, 2);
    EXPECT_LE(ink.Top, 45);
    // The margins leave 48 - 6 = 42 rows, so a spread of 40 means the box nearly fills them.
    EXPECT_GE(ink.Top - ink.Bottom, 40) << "a tall box fills the height, wherever it stands in the world";
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 31.5, 1.5) << "and is centred";
    EXPECT_EQ(image.At(0, 0).a, 0);
    EXPECT_EQ(Centre(image).a, 255);
}

TEST(MeshPictureTest, FacesTurnedToTheLightAreBrighterAndTheTintMultipliesTheVertexColours) {
    const auto box = platform::MeshBuilder::Box({1.0f, 1.0f, 1.0f}, {200, 100, 50, 255});
    const MeshPicture::Part plain[] = {{box.get()}};
    const SpriteImage image = MeshPicture::Draw(plain);
    std::set<std::tuple<int, int, int>> shades;
    for (const Color32& pixel : image.Pixels) {
        // Partly transparent pixels are skipped, so blended edges cannot pass for extra shades.
        if (pixel.a == 255) {
            shades.insert({pixel.r, pixel.g, pixel.b});
            EXPECT_GT(pixel.r, pixel.g);
            EXPECT_GT(pixel.g, pixel.b);
        }
    }
    EXPECT_GE(shades.size(), 3u) << "three faces show, each lit its own way";

    // A red factor of 0 must wipe out the vertex colour's red of 200, while green, with a factor
    // of 1, stays visible.
    const MeshPicture::Part tinted[] = {{box.get(), Matrix4x4::Identity(), {0.0f, 1.0f, 1.0f, 1.0f}}};
    const Color32 centre = Centre(MeshPicture::Draw(tinted));
    EXPECT_EQ(centre.r, 0);
    EXPECT_GT(centre.g, 0);
}

// The view looks along +X and -Z from above, so a box moved towards -X and +Z stands in front.
TEST(MeshPictureTest, TheNearerModelHidesTheOneBehindItWhateverTheirOrder) {
    const auto red = platform::MeshBuilder::Box({1.0f, 1.0f, 1.0f}, {220, 40, 40, 255});
    const auto blue = platform::MeshBuilder::Box({1.0f, 1.0f, 1.0f}, {40, 40, 220, 255});
    const Matrix4x4 near = Matrix4x4::Translate({-1.0f, 0.0f, 1.0f});
    // This order is the telling one: painting parts in list order would put blue over red at the
    // centre.
    const MeshPicture::Part nearFirst[] = {{red.get(), near}, {blue.get()}};
    const MeshPicture::Part nearLast[] = {{blue.get()}, {red.get(), near}};
    for (const auto& parts : {nearFirst, nearLast}) {
        // In the braced list the arrays decay to pointers and lose their length, so the span is
        // given its 2 explicitly.
        const Color32 centre = Centre(MeshPicture::Draw(std::span<const MeshPicture::Part>(parts, 2)));
        EXPECT_GT(centre.r, centre.b);
    }
}

TEST(MeshPictureTest, NothingToDrawGivesAClearPictureOfTheAskedSize) {
    const auto empty = platform::Mesh::Create("empty");
    // A mesh with no geometry and a null mesh are both accepted and add nothing, even though there
    // are no bounds to fit the view to.
    const MeshPicture::Part parts[] = {{empty.get()}, {nullptr}};
    const SpriteImage image = MeshPicture::Draw(parts);
    EXPECT_EQ(image.Width, MeshPicture::View{}.Width);
    EXPECT_EQ(image.Height, MeshPicture::View{}.Height);
    EXPECT_TRUE(std::all_of(image.Pixels.begin(), image.Pixels.end(), [](Color32 c) { return c.a == 0; }));
}

} // namespace
