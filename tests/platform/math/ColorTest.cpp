/*
 * Pins the numeric rules of the float and byte colour types: clamping and rounding when one
 * converts to the other, interpolation, HSV and gamma, by round trips and worked values.
 */
#include "platform/math/Color.h"

#include "platform/math/Color32.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::Color32;

namespace {

TEST(ColorTest, Color32ConversionClampsAndRoundsHalvesToEven) {
    Color32 c = Color(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(c, Color32(255, 128, 0, 255)) << "127.5 rounds to the even 128";
    // Out-of-range channels clamp to 255 and 0; 0.25 * 255 = 63.75 rounds to 64.
    EXPECT_EQ(Color32(Color(2.0f, -1.0f, 0.25f, 0.5f)), Color32(255, 0, 64, 128));

    // Each byte value must survive the trip through float unchanged.
    for (int v = 0; v < 256; ++v) {
        auto byte = static_cast<uint8_t>(v);
        Color32 original(byte, byte, byte, byte);
        EXPECT_EQ(Color32(static_cast<Color>(original)), original) << v;
    }
    Color back = Color32(255, 0, 51, 255);
    EXPECT_FLOAT_EQ(back.b, 0.2f);
    // Red sits in the highest byte and alpha in the lowest.
    EXPECT_EQ(Color32::FromRGBA(0x11223344u), Color32(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(Color32(0x11, 0x22, 0x33, 0x44).ToRGBA(), 0x11223344u);
}

TEST(ColorTest, LerpAndHsv) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
    // Byte interpolation cuts the fraction: 127.5 becomes 127 here, while the conversion above
    // rounds it to 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f),
              Color32(100, 50, 25, 127));

    const Color colors[] = {Color::Red(), Color::Yellow(), Color(0.2f, 0.4f, 0.9f), Color(0.7f, 0.1f, 0.5f),
                            Color::Gray()};
    for (Color c : colors) {
        float h = 0, s = 0, v = 0;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c) << c.r << " " << c.g << " " << c.b;
    }
    float h = 0, s = 0, v = 0;
    Color::RGBToHSV(Color::Blue(), h, s, v);
    // Hue runs from 0 to 1, so blue at 240 of 360 degrees is 2/3.
    EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
}

TEST(ColorTest, GammaAndLinearAreInverse) {
    Color c(0.2f, 0.5f, 0.9f, 0.3f);
    Color round = c.Linear().Gamma();
    EXPECT_NEAR(round.r, c.r, 1e-5f);
    EXPECT_NEAR(round.g, c.g, 1e-5f);
    EXPECT_NEAR(round.b, c.b, 1e-5f);
    // Alpha is not a light value and passes through unchanged.
    EXPECT_EQ(c.Linear().a, 0.3f);
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).Linear().r, 0.21404f, 1e-4f);
}

} // namespace
