/*
 * Draws the HUD's panels, icons and buttons in code and hands them out as sprites. Get gives each
 * sprite a name and a draw function, and Make passes both to the current SpriteAtlas, whose
 * FindOrAdd yields the sprite for that name. The draw functions build a SpriteImage by stamping
 * shapes over one another, later stamps on top, with y counted from the bottom edge. DrawCoin and
 * DrawGem scale with the size they are given, while the other pictures have fixed pixel sizes. The
 * names are atlas keys, so two different pictures must not share one.
 */
#include "content/hud/HUDSprites.h"

#include "content/hud/HUDPalette.h"
#include "platform/render/Font.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"

#include <functional>
#include <string_view>

using platform::Color;
using platform::SpriteImage;

namespace {

constexpr int kIcon = 64;
constexpr Color kInk{0.16f, 0.14f, 0.2f, 1.0f};
constexpr Color kCream = HUDPalette::Cream;

// With sliced set, the outer 20 pixels on each side keep their size when the sprite is stretched;
// a zero border marks a sprite that scales as a whole. Several callers pass lambdas that capture
// locals by reference, so draw may only run before the caller returns.
platform::SpritePtr Make(const char* name, const std::function<SpriteImage()>& draw, bool sliced) {
    const float b = HUDSprites::kSliceBorder;
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, draw, sliced ? platform::Vector4(b, b, b, b) : platform::Vector4());
}

// The 18 pixel corner radius fits inside the 20 pixel slice border, so the corners stay round at
// any panel size while the middle 64 - 2 * 20 = 24 pixels stretch. A radius above 20 would need a
// larger kSliceBorder.
platform::SpritePtr Rounded(const char* name, Color fill, Color border) {
    return Make(
        name, [&] { return SpriteImage::RoundedRectangle(64, 64, 18.0f, fill, 3.0f, border); }, true);
}

// A glyph centred on a picture.
void StampGlyph(SpriteImage& image, std::string_view glyph, float size, Color color) {
    const SpriteImage ink =
        SpriteImage::Text(platform::Font::Default(platform::FontStyle::Bold), glyph, size, color);
    // Half of the leftover space goes on each side: a glyph 30 pixels wide on a 64 pixel picture
    // starts at x 17.
    image.Stamp(ink, (image.Width - ink.Width) / 2, (image.Height - ink.Height) / 2);
}

SpriteImage Badge(Color fill, Color ring, std::string_view glyph, Color glyphColor, int size = kIcon) {
    // Integer scaling from the 64 pixel design: size 64 gives a rim of 5 and an inner disc of 54,
    // size 128 gives 10 and 108. Below size 13 the rim rounds down to 0 and the disc covers the
    // ring.
    const int rim = size * 5 / kIcon;
    SpriteImage image = SpriteImage::Circle(size, ring);
    image.Stamp(SpriteImage::Circle(size - 2 * rim, fill), rim, rim);
    StampGlyph(image, glyph, 38.0f * static_cast<float>(size) / kIcon, glyphColor);
    return image;
}

} // namespace

SpriteImage HUDSprites::DrawCoin(int size) {
    return Badge(Color(0.98f, 0.8f, 0.22f, 1.0f), Color(0.78f, 0.55f, 0.1f, 1.0f), "$",
                 Color(0.7f, 0.45f, 0.05f, 1.0f), size);
}

SpriteImage HUDSprites::DrawGem(int size) {
    // Multiplies before dividing to keep the precision: at size 32, 52 becomes 26, whereas
    // dividing 52 by 64 first would give 0.
    const auto at = [size](int pixels) {
        return pixels * size / kIcon;
    };
    SpriteImage image(size, size);
    image.Stamp(SpriteImage::Triangle(at(52), at(22), Color(0.86f, 0.45f, 0.95f, 1.0f)), at(6), at(40));
    // Flipped to point down, this half spans y 2 to 42 at size 64 and overlaps the upper triangle,
    // which starts at 40, by 2 pixels, so no gap shows between them.
    image.Stamp(SpriteImage::Triangle(at(52), at(40), Color(0.62f, 0.2f, 0.78f, 1.0f)).FlipVertical(), at(6),
                at(2));
    image.Stamp(SpriteImage::Triangle(at(20), at(10), Color(0.97f, 0.85f, 1.0f, 1.0f)), at(22), at(44));
    return image;
}

namespace {

SpriteImage DrawPeople() {
    SpriteImage image(kIcon, kIcon);
    const Color body(0.33f, 0.55f, 0.86f, 1.0f);
    // The shoulders fill y 4 to 30 and the head y 32 to 58, both centred on x 32.
    image.Stamp(SpriteImage::RoundedRectangle(40, 26, 12.0f, body), 12, 4);
    image.Stamp(SpriteImage::Circle(26, body), 19, 32);
    return image;
}

SpriteImage DrawTruck() {
    SpriteImage image(kIcon, kIcon);
    image.Stamp(SpriteImage::RoundedRectangle(38, 28, 5.0f, Color(0.9f, 0.55f, 0.25f, 1.0f)), 2, 18);
    image.Stamp(SpriteImage::RoundedRectangle(20, 22, 5.0f, Color(0.33f, 0.55f, 0.86f, 1.0f)), 40, 18);
    image.Stamp(SpriteImage::Rectangle(12, 8, Color(0.8f, 0.92f, 1.0f, 1.0f)), 44, 28);
    // The wheels are stamped last because they cover the bodywork: they reach from y 8 to 24,
    // while the body and cab start at 18.
    image.Stamp(SpriteImage::Circle(16, kInk), 8, 8);
    image.Stamp(SpriteImage::Circle(16, kInk), 40, 8);
    return image;
}

SpriteImage Button(Color fill, Color border, std::string_view glyph) {
    SpriteImage image = SpriteImage::RoundedRectangle(96, 96, 24.0f, fill, 4.0f, border);
    if (!glyph.empty()) {
        StampGlyph(image, glyph, 54.0f, kCream);
    }
    return image;
}

} // namespace

HUDSprites HUDSprites::Get() {
    HUDSprites s;
    s.Panel = Rounded("hud_panel", Color(0.12f, 0.16f, 0.26f, 0.82f), Color(0.98f, 0.9f, 0.6f, 0.9f));
    s.BarBack = Rounded("hud_bar_back", Color(0.08f, 0.1f, 0.16f, 0.9f), Color(0.0f, 0.0f, 0.0f, 0.0f));
    s.BarFill = Make(
        "hud_bar_fill", [] { return SpriteImage::Rectangle(8, 8, Color::White()); }, false);
    s.Coin = Make(
        "hud_coin", [] { return DrawCoin(kIcon); }, false);
    s.Gem = Make(
        "hud_gem", [] { return DrawGem(kIcon); }, false);
    s.People = Make("hud_people", DrawPeople, false);
    s.Smiley = Make(
        "hud_smiley",
        [] { return Badge(Color(1.0f, 0.86f, 0.3f, 1.0f), Color(0.85f, 0.6f, 0.15f, 1.0f), "\u263A", kInk); },
        false);
    s.Power = Make(
        "hud_power",
        [] {
            return Badge(Color(0.86f, 0.89f, 0.31f, 1.0f), Color(0.6f, 0.62f, 0.15f, 1.0f), "\u26A1", kInk);
        },
        false);
    s.Food = Make(
        "hud_food",
        [] {
            return Badge(Color(0.97f, 0.47f, 0.24f, 1.0f), Color(0.7f, 0.3f, 0.12f, 1.0f), "\u2615", kCream);
        },
        false);
    s.Roads = Make(
        "hud_roads",
        [] {
            return Badge(Color(0.32f, 0.53f, 0.87f, 1.0f), Color(0.18f, 0.33f, 0.6f, 1.0f), "\u2692", kCream);
        },
        false);
    s.Truck = Make("hud_truck", DrawTruck, false);
    const Color green(0.26f, 0.66f, 0.36f, 1.0f), greenDark(0.14f, 0.42f, 0.22f, 1.0f);
    const Color blue(0.32f, 0.53f, 0.87f, 1.0f), blueDark(0.18f, 0.33f, 0.6f, 1.0f);
    const Color purple(0.55f, 0.36f, 0.8f, 1.0f), purpleDark(0.36f, 0.2f, 0.56f, 1.0f);
    const Color slate(0.3f, 0.34f, 0.44f, 0.95f), slateDark(0.18f, 0.2f, 0.28f, 1.0f);
    s.Shop = Make(
        "hud_shop", [&] { return Button(purple, purpleDark, "\u2605"); }, false);
    // As with the other pressed buttons here, the dark colour serves as both fill and border, so
    // the frame merges into the face.
    s.ShopPressed = Make(
        "hud_shop_pressed", [&] { return Button(purpleDark, purpleDark, "\u2605"); }, false);
    s.Road = Make(
        "hud_road", [&] { return Button(blue, blueDark, "\u2550"); }, false);
    s.RoadPressed = Make(
        "hud_road_pressed", [&] { return Button(blueDark, blueDark, "\u2550"); }, false);
    s.Props = Make(
        "hud_props", [&] { return Button(green, greenDark, "\u2663"); }, false);
    s.PropsPressed = Make(
        "hud_props_pressed", [&] { return Button(greenDark, greenDark, "\u2663"); }, false);
    s.Goal = Rounded("hud_goal", Color(0.98f, 0.96f, 0.9f, 0.95f), Color(0.85f, 0.6f, 0.15f, 1.0f));
    s.GoalNew = Rounded("hud_goal_new", Color(1.0f, 0.86f, 0.3f, 1.0f), Color(0.85f, 0.3f, 0.15f, 1.0f));
    s.GoalPressed =
        Rounded("hud_goal_pressed", Color(0.85f, 0.82f, 0.74f, 1.0f), Color(0.7f, 0.5f, 0.1f, 1.0f));
    s.Settings = Make(
        "hud_settings", [&] { return Button(slate, slateDark, "\u2699"); }, false);
    s.SettingsPressed = Make(
        "hud_settings_pressed", [&] { return Button(slateDark, slateDark, "\u2699"); }, false);
    s.Options = Make(
        "hud_options", [&] { return Button(slate, slateDark, "\u266A"); }, false);
    s.OptionsPressed = Make(
        "hud_options_pressed", [&] { return Button(slateDark, slateDark, "\u266A"); }, false);
    s.Quality = Make(
        "hud_quality", [&] { return Button(slate, slateDark, ""); }, false);
    s.QualityInset = Make(
        "hud_quality_inset", [&] { return Button(slateDark, slateDark, ""); }, false);
    return s;
}
