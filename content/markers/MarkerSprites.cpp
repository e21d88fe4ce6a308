#include "content/markers/MarkerSprites.h"

#include "content/hud/HUDPalette.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"

#include <algorithm>
#include <cmath>
#include <functional>

using platform::Color;
using platform::SpriteImage;

namespace {

constexpr int kIcon = 64;
constexpr int kBubble = MarkerSprites::kBubblePixels;
constexpr Color kCream = HUDPalette::Cream;
const Color kOutline(0.32f, 0.3f, 0.36f, 1.0f);

platform::SpritePtr Make(const char* name, const std::function<SpriteImage()>& draw) {
    return platform::SpriteAtlas::Current().FindOrAdd(name, draw);
}

// A finger finds a bubble in its whole square, while the bubble drawn stays small enough not to hide the
// building beneath it.
constexpr int kBubblePad = MarkerSprites::kBubbleMargin;
constexpr int kBubbleCanvas = kBubble + 2 * kBubblePad;

// A rounded panel with a pointer below it, as a speech bubble points at its speaker.
SpriteImage Speech() {
    SpriteImage image(kBubbleCanvas, kBubbleCanvas);
    constexpr int x = kBubblePad;
    constexpr int y = kBubblePad;
    image.Stamp(SpriteImage::Triangle(28, 22, kOutline).FlipVertical(), x + kBubble / 2 - 14, y);
    image.Stamp(SpriteImage::Triangle(20, 16, kCream).FlipVertical(), x + kBubble / 2 - 10, y + 4);
    image.Stamp(SpriteImage::RoundedRectangle(kBubble, kBubble - 18, 26.0f, kCream, 4.0f, kOutline), x,
                y + 18);
    return image;
}

// A round cloud with two small puffs trailing down, as a thought rises from its thinker.
SpriteImage Thought() {
    SpriteImage image(kBubbleCanvas, kBubbleCanvas);
    constexpr int x = kBubblePad;
    constexpr int y = kBubblePad;
    image.Stamp(SpriteImage::Circle(12, kOutline), x + 18, y);
    image.Stamp(SpriteImage::Circle(20, kOutline), x + 26, y + 8);
    image.Stamp(SpriteImage::Circle(16, kCream), x + 28, y + 10);
    image.Stamp(SpriteImage::Circle(kBubble - 20, kOutline), x + 10, y + 20);
    image.Stamp(SpriteImage::Circle(kBubble - 28, kCream), x + 14, y + 24);
    return image;
}

// A disc of the resource's colour with a darker rim and a light centre mark.
SpriteImage Badge(Color fill, Color mark) {
    SpriteImage image = SpriteImage::Circle(kIcon, Color(fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f, 1.0f));
    image.Stamp(SpriteImage::Circle(kIcon - 10, fill), 5, 5);
    image.Stamp(SpriteImage::Circle(kIcon / 3, mark), kIcon / 3, kIcon / 3);
    return image;
}

SpriteImage TruckImage() {
    const Color body(0.85f, 0.3f, 0.27f, 1.0f);
    const Color wheel(0.2f, 0.2f, 0.24f, 1.0f);
    SpriteImage image(kIcon, kIcon);
    image.Stamp(SpriteImage::RoundedRectangle(40, 30, 5.0f, body), 2, 14);
    image.Stamp(SpriteImage::RoundedRectangle(20, 22, 5.0f, Color(0.95f, 0.95f, 0.97f, 1.0f)), 42, 14);
    image.Stamp(SpriteImage::Circle(16, wheel), 8, 4);
    image.Stamp(SpriteImage::Circle(16, wheel), 42, 4);
    return image;
}

const Color kAlarm(0.88f, 0.2f, 0.2f, 1.0f);
const Color kAsphalt(0.42f, 0.42f, 0.47f, 1.0f);

// A cream disc with a red rim: the ground of every status icon.
SpriteImage StatusDisc() {
    SpriteImage image = SpriteImage::Circle(kIcon, kAlarm);
    image.Stamp(SpriteImage::Circle(kIcon - 10, kCream), 5, 5);
    return image;
}

// The red bar across a status icon, from top left to bottom right.
void Slash(SpriteImage& image) {
    constexpr float kHalfWidth = 3.5f;
    for (int y = 8; y < kIcon - 8; ++y) {
        for (int x = 8; x < kIcon - 8; ++x) {
            const float distance = std::fabs(static_cast<float>(x + y - kIcon)) / std::sqrt(2.0f);
            image.Blend(x, y, kAlarm, std::clamp(kHalfWidth + 0.5f - distance, 0.0f, 1.0f));
        }
    }
}

SpriteImage NoRoadImage() {
    SpriteImage image = StatusDisc();
    image.Stamp(SpriteImage::Rectangle(40, 14, kAsphalt), 12, 25);
    Slash(image);
    return image;
}

// Two road pieces with a gap between them.
SpriteImage BrokenRoadImage() {
    SpriteImage image = StatusDisc();
    image.Stamp(SpriteImage::Rectangle(16, 14, kAsphalt), 10, 25);
    image.Stamp(SpriteImage::Rectangle(16, 14, kAsphalt), 38, 25);
    image.Stamp(SpriteImage::Triangle(10, 10, kAlarm), 27, 27);
    return image;
}

// A bolt made of two triangles, struck through.
SpriteImage NoPowerImage() {
    const Color bolt(0.93f, 0.75f, 0.12f, 1.0f);
    SpriteImage image = StatusDisc();
    image.Stamp(SpriteImage::Triangle(20, 24, bolt), 26, 30);
    image.Stamp(SpriteImage::Triangle(20, 24, bolt).FlipVertical(), 18, 10);
    Slash(image);
    return image;
}

// A citizen's head and shoulders, struck through.
SpriteImage VacantImage() {
    const Color body(0.33f, 0.55f, 0.86f, 1.0f);
    SpriteImage image = StatusDisc();
    image.Stamp(SpriteImage::RoundedRectangle(28, 16, 7.0f, body), 18, 14);
    image.Stamp(SpriteImage::Circle(18, body), 23, 32);
    Slash(image);
    return image;
}

} // namespace

MarkerSprites MarkerSprites::GetBubbles() {
    MarkerSprites sprites;
    sprites.SpeechBubble = Make("marker_bubble_speech", Speech);
    sprites.ThoughtBubble = Make("marker_bubble_thought", Thought);
    return sprites;
}

MarkerSprites MarkerSprites::Get() {
    MarkerSprites sprites = GetBubbles();
    sprites.Power = Make("reward_power", [] { return Badge(Color(0.86f, 0.89f, 0.31f, 1.0f), kCream); });
    sprites.Food = Make("reward_food", [] { return Badge(Color(0.97f, 0.47f, 0.24f, 1.0f), kCream); });
    sprites.Roads = Make("reward_roads", [] { return Badge(Color(0.32f, 0.53f, 0.87f, 1.0f), kCream); });
    sprites.Attraction =
        Make("reward_attraction", [] { return Badge(Color(0.62f, 0.4f, 0.82f, 1.0f), kCream); });
    sprites.Truck = Make("reward_truck", TruckImage);
    sprites.IconFrame = Make("reward_icon_frame", [] { return SpriteImage::Ring(kIcon, 4.0f, kCream); });
    sprites.NoRoad = Make("status_no_road", NoRoadImage);
    sprites.BrokenRoad = Make("status_broken_road", BrokenRoadImage);
    sprites.NoPower = Make("status_no_power", NoPowerImage);
    sprites.Vacant = Make("status_vacant", VacantImage);
    return sprites;
}
