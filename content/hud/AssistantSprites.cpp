/*
 * Draws the advisor's portraits, speech bubbles and pointing hands in code and hands them out as
 * sprites kept by name in the current sprite atlas. AssistantSprites::Get gives Make a drawing
 * function for each picture, and Make passes it on to the atlas. A Mood picks both the colour pair
 * and the face, so a portrait and its bubble match. The four hands come from one drawing that is
 * flipped or transposed. Stamp positions count from the bottom left and later stamps cover earlier
 * ones, so the drawing order matters.
 */
#include "content/hud/AssistantSprites.h"

#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"

#include <functional>

using platform::Color;
using platform::SpriteImage;

namespace {

constexpr int kPortrait = 160;
constexpr int kHand = 96;
constexpr Color kInk{0.16f, 0.14f, 0.2f, 1.0f};
constexpr Color kSkin{0.96f, 0.78f, 0.62f, 1.0f};
constexpr Color kHat{0.98f, 0.8f, 0.22f, 1.0f};
constexpr Color kHatBrim{0.85f, 0.62f, 0.12f, 1.0f};
constexpr Color kShirt{0.32f, 0.53f, 0.87f, 1.0f};
constexpr Color kCream{0.98f, 0.96f, 0.9f, 1.0f};

enum class Mood { Tip, Warning, Danger };

struct MoodColours {
    Color Light;
    Color Dark;
};

// Tip leaves the switch and takes the return at the end, which also gives a value outside the
// enumerators a defined colour pair.
MoodColours ColoursOf(Mood mood) {
    switch (mood) {
    case Mood::Warning:
        return {Color(1.0f, 0.78f, 0.36f, 1.0f), Color(0.86f, 0.5f, 0.12f, 1.0f)};
    case Mood::Danger:
        return {Color(0.96f, 0.5f, 0.44f, 1.0f), Color(0.76f, 0.22f, 0.2f, 1.0f)};
    case Mood::Tip:
        break;
    }
    return {Color(0.55f, 0.84f, 0.78f, 1.0f), Color(0.2f, 0.58f, 0.54f, 1.0f)};
}

// The name is the atlas key, so two different pictures must not share one. The border applies
// equally to all four edges; the default of 0 leaves nothing to slice.
platform::SpritePtr Make(const char* name, const std::function<SpriteImage()>& draw, float border = 0.0f) {
    return platform::SpriteAtlas::Current().FindOrAdd(name, draw,
                                                      platform::Vector4(border, border, border, border));
}

void DrawMouth(SpriteImage& image, Mood mood) {
    switch (mood) {
    case Mood::Tip:
        // A smile: the lower half of a ring.
        image.Stamp(SpriteImage::Ring(40, 5.0f, kInk), 60, 46);
        // The ring covers rows 46 to 85. This skin patch starts at row 67 and is 2 pixels wider on
        // each side, so just the lower 21 rows remain as the smile.
        image.Stamp(SpriteImage::Rectangle(44, 22, kSkin), 58, 67);
        break;
    case Mood::Warning:
        image.Stamp(SpriteImage::RoundedRectangle(28, 7, 3.0f, kInk), 66, 56);
        image.Stamp(SpriteImage::RoundedRectangle(18, 5, 2.0f, kInk), 55, 103);
        image.Stamp(SpriteImage::RoundedRectangle(18, 5, 2.0f, kInk), 87, 103);
        break;
    case Mood::Danger:
        image.Stamp(SpriteImage::Circle(20, kInk), 70, 48);
        image.Stamp(SpriteImage::RoundedRectangle(18, 5, 2.0f, kInk), 55, 106);
        image.Stamp(SpriteImage::RoundedRectangle(18, 5, 2.0f, kInk), 87, 106);
        image.Stamp(SpriteImage::Circle(12, Color(0.55f, 0.8f, 1.0f, 1.0f)), 114, 90);
        break;
    }
}

// The city planner in a hard hat, on a disc of the mood's colour.
SpriteImage Portrait(Mood mood) {
    const MoodColours colours = ColoursOf(mood);
    SpriteImage image(kPortrait, kPortrait);
    // The light disc is 12 pixels smaller and offset by 6, which leaves an even 6-pixel rim of the
    // dark colour.
    image.Stamp(SpriteImage::Circle(kPortrait, colours.Dark), 0, 0);
    image.Stamp(SpriteImage::Circle(kPortrait - 12, colours.Light), 6, 6);
    image.Stamp(SpriteImage::RoundedRectangle(104, 44, 20.0f, kShirt), 28, 8);
    image.Stamp(SpriteImage::Circle(88, kHat), 36, 70);
    // The face spans rows 38 to 121 and covers the lower part of the hat disc. The brim then hides
    // the seam at rows 110 to 121, so hat, face and brim must be stamped in this order.
    image.Stamp(SpriteImage::Circle(84, kSkin), 38, 38);
    image.Stamp(SpriteImage::RoundedRectangle(108, 12, 5.0f, kHatBrim), 26, 110);
    image.Stamp(SpriteImage::Circle(12, kInk), 60, 88);
    image.Stamp(SpriteImage::Circle(12, kInk), 88, 88);
    DrawMouth(image, mood);
    return image;
}

SpriteImage Bubble(Mood mood) {
    // The 20-pixel corners fit inside the 22-pixel slice border, leaving 64 - 2 * 22 = 20 pixels
    // in the middle to stretch. A larger radius needs a larger kBubbleBorder.
    return SpriteImage::RoundedRectangle(64, 64, 20.0f, kCream, 4.0f, ColoursOf(mood).Dark);
}

// A hand with its finger up, the fingertip at the top edge.
SpriteImage DrawHandUp() {
    SpriteImage image(kHand, kHand);
    image.Stamp(SpriteImage::RoundedRectangle(58, 50, 16.0f, kSkin, 3.0f, kInk), 19, 4);
    image.Stamp(SpriteImage::RoundedRectangle(20, 56, 10.0f, kSkin, 3.0f, kInk), 38, 38);
    // Opens the outline where the finger meets the fist: 20 - 2 * 3 = 14 pixels wide from x = 38 +
    // 3 = 41, so the finger's side lines stay.
    image.Stamp(SpriteImage::Rectangle(14, 8, kSkin), 41, 40);
    return image;
}

// Rows and columns swapped: the finger that pointed up points right.
SpriteImage Transpose(const SpriteImage& source) {
    SpriteImage image(source.Height, source.Width);
    for (int y = 0; y < source.Height; ++y) {
        for (int x = 0; x < source.Width; ++x) {
            image.Set(y, x, source.At(x, y));
        }
    }
    return image;
}

SpriteImage FlipHorizontal(const SpriteImage& source) {
    SpriteImage image(source.Width, source.Height);
    for (int y = 0; y < source.Height; ++y) {
        for (int x = 0; x < source.Width; ++x) {
            // The -1 keeps the mirrored column in range: with a width of 96, column 0 goes to 95
            // and 95 to 0.
            image.Set(source.Width - 1 - x, y, source.At(x, y));
        }
    }
    return image;
}

} // namespace

AssistantSprites AssistantSprites::Get() {
    AssistantSprites s;
    s.PortraitTip = Make("advisor_tip", [] { return Portrait(Mood::Tip); });
    s.PortraitWarning = Make("advisor_warning", [] { return Portrait(Mood::Warning); });
    s.PortraitDanger = Make("advisor_danger", [] { return Portrait(Mood::Danger); });
    s.BubbleTip = Make(
        "advisor_bubble_tip", [] { return Bubble(Mood::Tip); }, kBubbleBorder);
    s.BubbleWarning = Make(
        "advisor_bubble_warning", [] { return Bubble(Mood::Warning); }, kBubbleBorder);
    s.BubbleDanger = Make(
        "advisor_bubble_danger", [] { return Bubble(Mood::Danger); }, kBubbleBorder);
    s.HandUp = Make("hand_up", DrawHandUp);
    s.HandDown = Make("hand_down", [] { return DrawHandUp().FlipVertical(); });
    s.HandRight = Make("hand_right", [] { return Transpose(DrawHandUp()); });
    // Transposing turns the upward finger to the right, and the mirror then turns it to the left.
    s.HandLeft = Make("hand_left", [] { return FlipHorizontal(Transpose(DrawHandUp())); });
    s.Touch = Make("hand_touch", [] { return SpriteImage::Ring(64, 6.0f, Color(0.98f, 0.96f, 0.9f, 0.9f)); });
    return s;
}
