/*
 * Draws the buttons, toggle backgrounds and footer pictures of the editing HUD and hands them out
 * as sprites. Get picks colours and glyphs, RoundButton or Picture turns them into a SpriteImage,
 * and Make files the result in the current SpriteAtlas under its name. Buttons does this twice,
 * for a normal and a pressed look. The atlas is the same one the main HUD's sprites go into, and
 * the placement_ prefix keeps the names apart.
 */
#include "content/hud/PlacementSprites.h"

#include "content/hud/HUDPalette.h"
#include "platform/render/Font.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"

#include <functional>
#include <string_view>

using platform::Color;
using platform::SpriteImage;

namespace {

constexpr Color kCream = HUDPalette::Cream;
// Must be at least the 18 pixel corner radius of the sliced rectangles below, or their corners
// would distort when stretched.
constexpr float kSliceBorder = 20.0f;

// Unsliced is the default and suits the round buttons and pictures, which scale as a whole. The
// draw functions may refer to the caller's locals, so they must not be kept for later use.
platform::SpritePtr Make(const char* name, const std::function<SpriteImage()>& draw, bool sliced = false) {
    const float b = kSliceBorder;
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, draw, sliced ? platform::Vector4(b, b, b, b) : platform::Vector4());
}

void StampGlyph(SpriteImage& image, std::string_view glyph, float size, Color color) {
    const SpriteImage ink =
        SpriteImage::Text(platform::Font::Default(platform::FontStyle::Bold), glyph, size, color);
    image.Stamp(ink, (image.Width - ink.Width) / 2, (image.Height - ink.Height) / 2);
}

// A round button with a ring and a glyph: the options bar floats over the city, so it reads as a badge.
SpriteImage RoundButton(Color fill, Color ring, std::string_view glyph, Color glyphColor) {
    SpriteImage image = SpriteImage::Circle(96, ring);
    // The ring is what the smaller disc leaves uncovered: 6 + 84 + 6 = 96, so it is 6 pixels wide
    // all round. Changing one of these numbers means changing the others.
    image.Stamp(SpriteImage::Circle(84, fill), 6, 6);
    StampGlyph(image, glyph, 52.0f, glyphColor);
    return image;
}

SpriteImage Picture(Color fill, Color border, std::string_view glyph) {
    SpriteImage image = SpriteImage::RoundedRectangle(96, 96, 22.0f, fill, 4.0f, border);
    StampGlyph(image, glyph, 56.0f, kCream);
    return image;
}

struct Pair {
    platform::SpritePtr Normal;
    platform::SpritePtr Pressed;
};

// The pressed picture uses the dark colour for the disc as well as the ring, which turns the
// button into one flat dark disc with the same glyph. Both names must differ, since each is a
// separate atlas entry.
Pair Buttons(const char* name, const char* pressedName, Color fill, Color dark, std::string_view glyph) {
    return {Make(name, [&] { return RoundButton(fill, dark, glyph, kCream); }),
            Make(pressedName, [&] { return RoundButton(dark, dark, glyph, kCream); })};
}

} // namespace

PlacementSprites PlacementSprites::Get() {
    PlacementSprites s;
    const Color slate(0.42f, 0.46f, 0.56f, 1.0f), slateDark(0.24f, 0.27f, 0.35f, 1.0f);
    const Color blue(0.32f, 0.53f, 0.87f, 1.0f), blueDark(0.18f, 0.33f, 0.6f, 1.0f);
    const Color green(0.3f, 0.7f, 0.38f, 1.0f), greenDark(0.15f, 0.44f, 0.22f, 1.0f);
    const Color red(0.86f, 0.3f, 0.26f, 1.0f), redDark(0.56f, 0.16f, 0.14f, 1.0f);
    const Color grey(0.62f, 0.62f, 0.64f, 0.9f), greyDark(0.45f, 0.45f, 0.48f, 0.9f);
    const Color amber(0.95f, 0.72f, 0.2f, 1.0f), amberDark(0.7f, 0.48f, 0.08f, 1.0f);

    const Pair cancel = Buttons("placement_cancel", "placement_cancel_pressed", slate, slateDark, "\u21A9");
    const Pair rotate = Buttons("placement_rotate", "placement_rotate_pressed", blue, blueDark, "\u21BB");
    const Pair confirm =
        Buttons("placement_confirm", "placement_confirm_pressed", green, greenDark, "\u2713");
    const Pair remove = Buttons("placement_delete", "placement_delete_pressed", red, redDark, "\u2716");
    s.Cancel = cancel.Normal;
    s.CancelPressed = cancel.Pressed;
    s.Rotate = rotate.Normal;
    s.RotatePressed = rotate.Pressed;
    s.Confirm = confirm.Normal;
    s.ConfirmPressed = confirm.Pressed;
    s.Delete = remove.Normal;
    s.DeletePressed = remove.Pressed;
    // Drawn apart from the pairs because its glyph is light grey instead of cream and it has no
    // pressed form. It keeps the tick of the confirm button, so the two read as one button in two
    // states.
    s.ConfirmInactive = Make("placement_confirm_inactive", [&] {
        return RoundButton(grey, greyDark, "\u2713", Color(0.85f, 0.85f, 0.85f, 1.0f));
    });
    // The toggle backgrounds and the feedback panel are sliced, so one 64 pixel picture serves any
    // width and height from 40 units up, where the two borders of 20 still fit.
    s.ToggleOff = Make(
        "placement_toggle_off",
        [] {
            return SpriteImage::RoundedRectangle(64, 64, 18.0f, Color(0.12f, 0.16f, 0.26f, 0.82f), 3.0f,
                                                 Color(0.98f, 0.9f, 0.6f, 0.6f));
        },
        true);
    s.ToggleOn = Make(
        "placement_toggle_on",
        [] {
            return SpriteImage::RoundedRectangle(64, 64, 18.0f, Color(0.95f, 0.72f, 0.2f, 0.95f), 3.0f,
                                                 kCream);
        },
        true);
    s.BuildRoad = Make("placement_build_road", [&] { return Picture(blue, blueDark, "\u2550"); });
    s.DemolishRoad = Make("placement_demolish_road", [&] { return Picture(amber, amberDark, "\u2692"); });
    s.Feedback = Make(
        "placement_feedback",
        [] {
            return SpriteImage::RoundedRectangle(64, 64, 18.0f, Color(0.12f, 0.16f, 0.26f, 0.88f), 3.0f,
                                                 Color(0.95f, 0.72f, 0.2f, 1.0f));
        },
        true);
    return s;
}
