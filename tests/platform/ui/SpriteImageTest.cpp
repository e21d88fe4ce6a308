/*
 * Two kinds of check pin down how sprite images are painted. The first reduces each painted image
 * to one 64-bit hash and compares it with a stored number, so a change in a single channel shows
 * up. The second compares stamping a whole image with blending it pixel by pixel, over random
 * pixels and at positions that hang over the edges. The first also covers stamping and text,
 * through a badge composed of several layers.
 */
#include "platform/ui/SpriteImage.h"

#include "platform/render/Font.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::Color32;
using platform::SpriteImage;

// FNV-1a over the size and every channel of every pixel.
std::uint64_t Fingerprint(const SpriteImage& image) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            // The bytes are taken from the low end by shifting, so the hash does not depend on the
            // byte order of the machine.
            hash ^= (value >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    // The size goes in first because the pixels are a flat list: without it, a 2 x 8 and a 4 x 4
    // image of one colour would give the same hash.
    mix(static_cast<std::uint32_t>(image.Width));
    mix(static_cast<std::uint32_t>(image.Height));
    for (const Color32 pixel : image.Pixels)
        mix(pixel.ToRGBA());
    return hash;
}

// The layers are stamped from back to front. The inner circle is 10 pixels smaller than the outer
// one, so an offset of 5 centres it and leaves a rim of 5. The glyph's size comes from the font,
// so its offset is computed; integer division can put it half a pixel off centre.
SpriteImage Badge() {
    SpriteImage image = SpriteImage::Circle(64, Color(0.78f, 0.55f, 0.1f, 1.0f));
    image.Stamp(SpriteImage::Circle(54, Color(0.98f, 0.8f, 0.22f, 1.0f)), 5, 5);
    const SpriteImage ink = SpriteImage::Text(platform::Font::Default(platform::FontStyle::Bold), "$", 38.0f,
                                              Color(0.7f, 0.45f, 0.05f, 1.0f));
    image.Stamp(ink, (image.Width - ink.Width) / 2, (image.Height - ink.Height) / 2);
    return image;
}

// The pictures the game paints at start-up, pinned pixel for pixel: making the painting faster must not
// change a single channel of them.
TEST(SpriteImageTest, PaintsEveryShapeExactlyAsBefore) {
    struct Case {
        const char* Name;
        std::function<SpriteImage()> Paint;
        std::uint64_t Expected;
    };
    // Both colours are translucent, so the panel's hash also depends on how alpha is handled where
    // the border meets the fill.
    const Color fill(0.12f, 0.16f, 0.26f, 0.82f);
    const Color border(0.98f, 0.9f, 0.6f, 0.6f);
    const Case cases[] = {
        {"rounded panel", [&] { return SpriteImage::RoundedRectangle(64, 64, 18.0f, fill, 3.0f, border); },
         10886983283643166549u},
        {"opaque rounded button",
         [] {
             return SpriteImage::RoundedRectangle(96, 96, 24.0f, Color(0.55f, 0.36f, 0.8f, 1.0f), 4.0f,
                                                  Color(0.36f, 0.2f, 0.56f, 1.0f));
         },
         12538761255690967461u},
        {"circle", [] { return SpriteImage::Circle(33, Color(0.3f, 0.7f, 0.38f, 0.9f)); },
         14091365022780034294u},
        {"ring", [] { return SpriteImage::Ring(48, 5.0f, Color(0.95f, 0.72f, 0.2f, 1.0f)); },
         15024025270704533733u},
        {"triangle", [] { return SpriteImage::Triangle(52, 22, Color(0.86f, 0.45f, 0.95f, 1.0f)); },
         15951734772692088687u},
        {"vertical gradient",
         [] {
             return SpriteImage::LinearGradient(128, 96, Color(0.8f, 0.9f, 0.96f, 1.0f),
                                                Color(0.96f, 0.94f, 0.88f, 1.0f), true);
         },
         1200094542500182501u},
        {"radial gradient",
         [] {
             return SpriteImage::RadialGradient(40, Color(1.0f, 1.0f, 0.8f, 1.0f),
                                                Color(1.0f, 0.6f, 0.2f, 0.0f));
         },
         4964769550073085405u},
        {"badge with a glyph", Badge, 14506274421024995321u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fingerprint(c.Paint()), c.Expected) << c.Name;
}

// Stamping is the per-pixel source-over blend of each pixel of the stamp, whatever its alpha.
TEST(SpriteImageTest, StampBlendsEveryPixelAsBlendDoes) {
    // The fixed seed gives the same images on each run, so a failure can be repeated.
    std::mt19937 random(44);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto randomImage = [&](int width, int height) {
        SpriteImage image(width, height);
        for (Color32& pixel : image.Pixels) {
            // The 256 byte values divide evenly by 4, so about a quarter of the pixels are fully
            // clear, a quarter are opaque and the rest take a random alpha. Without this, the two
            // extreme alphas would hardly occur.
            const int pick = byte(random) % 4;
            const auto alpha = static_cast<std::uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : byte(random));
            pixel = Color32(static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                            static_cast<std::uint8_t>(byte(random)), alpha);
        }
        return image;
    };
    const SpriteImage under = randomImage(300, 30);
    // Every byte in an opaque pixel, and random pixels clear, opaque and in between.
    SpriteImage ramp(256, 2);
    for (int i = 0; i < 256; ++i) {
        const auto value = static_cast<std::uint8_t>(i);
        // Red and green run in opposite directions, so swapped channels are noticed: column 40
        // holds (40, 215, 40).
        ramp.Set(i, 0, Color32(value, static_cast<std::uint8_t>(255 - i), value, 255));
        ramp.Set(i, 1, Color32(value, value, value, 255));
    }
    const SpriteImage stamp = randomImage(24, 20);
    // The last two positions leave the 300 x 30 image. At (-6, 20) the stamp hangs over the left
    // and the top; at (290, -4) it passes the right and the bottom, and the two-row ramp misses
    // the image entirely. The loops below call Blend for the outside pixels as well, so both ways
    // must clip alike.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{10, 5}, std::pair{-6, 20}, std::pair{290, -4}}) {
        SpriteImage ramped = under;
        ramped.Stamp(ramp, x, y);
        // Both ways start from a fresh copy of the same background, because blending depends on
        // what is already there.
        SpriteImage rampBlended = under;
        for (int i = 0; i < 256; ++i) {
            rampBlended.Blend(x + i, y, ramp.At(i, 0), 1.0f);
            rampBlended.Blend(x + i, y + 1, ramp.At(i, 1), 1.0f);
        }
        EXPECT_EQ(ramped.Pixels, rampBlended.Pixels) << "ramp at " << x << ", " << y;

        SpriteImage stamped = under;
        stamped.Stamp(stamp, x, y);
        SpriteImage blended = under;
        for (int sy = 0; sy < stamp.Height; ++sy) {
            for (int sx = 0; sx < stamp.Width; ++sx)
                blended.Blend(x + sx, y + sy, stamp.At(sx, sy), 1.0f);
        }
        EXPECT_EQ(stamped.Pixels, blended.Pixels) << "at " << x << ", " << y;
    }
}

} // namespace
