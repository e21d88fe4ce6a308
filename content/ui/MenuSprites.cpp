/*
 * Draws the menu art in code and hands it out as a set of sprite pointers. Get asks the current
 * atlas for each sprite by name and passes along a function that can draw it. The name is the key,
 * so a new look needs a name of its own.
 */
#include "content/ui/MenuSprites.h"

#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"

#include <functional>

using platform::Color;
using platform::SpriteImage;

namespace {

// The 22 pixel corner fits inside the 26 pixel slice border, so it keeps its shape when a panel is
// stretched. The middle that stretches is 80 - 2 * 26 = 28 pixels wide. A radius above the border
// would distort the curve.
constexpr int kRounded = 80;
constexpr float kRadius = 22.0f;

platform::SpritePtr Make(const char* name, const std::function<SpriteImage()>& draw, bool sliced) {
    const float b = MenuSprites::kSliceBorder;
    // UiBuilder::AddImage reads this border: above zero it draws the sprite sliced, and with the
    // zero vector it scales it as a whole.
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, draw, sliced ? platform::Vector4(b, b, b, b) : platform::Vector4());
}

platform::SpritePtr Rounded(const char* name, Color fill, Color border) {
    return Make(
        name, [&] { return SpriteImage::RoundedRectangle(kRounded, kRounded, kRadius, fill, 3.0f, border); },
        true);
}

} // namespace

MenuSprites MenuSprites::Get() {
    MenuSprites sprites;
    sprites.Panel = Rounded("menu_panel", Color(0.97f, 0.97f, 0.99f, 1.0f), Color(0.22f, 0.32f, 0.5f, 1.0f));
    sprites.TitleBar =
        Rounded("menu_titlebar", Color(0.22f, 0.38f, 0.66f, 1.0f), Color(0.14f, 0.25f, 0.46f, 1.0f));
    // Opaque: the city behind a card would show through its text.
    sprites.Card = Rounded("menu_card", Color(0.92f, 0.95f, 1.0f, 1.0f), Color(0.33f, 0.5f, 0.82f, 1.0f));
    sprites.Button =
        Rounded("menu_button", Color(0.26f, 0.66f, 0.36f, 1.0f), Color(0.14f, 0.42f, 0.22f, 1.0f));
    sprites.ButtonPressed =
        Rounded("menu_button_pressed", Color(0.16f, 0.46f, 0.24f, 1.0f), Color(0.1f, 0.3f, 0.15f, 1.0f));
    sprites.DeleteButton =
        Rounded("menu_button_delete", Color(0.85f, 0.3f, 0.27f, 1.0f), Color(0.55f, 0.16f, 0.14f, 1.0f));
    sprites.DeleteButtonPressed =
        Rounded("menu_button_delete_pressed", Color(0.6f, 0.18f, 0.16f, 1.0f), Color(0.4f, 0.1f, 0.1f, 1.0f));
    sprites.CloseButton = Make(
        "menu_close", [] { return SpriteImage::Circle(56, Color(0.85f, 0.3f, 0.27f, 1.0f)); }, false);
    sprites.CloseButtonPressed = Make(
        "menu_close_pressed", [] { return SpriteImage::Circle(56, Color(0.6f, 0.18f, 0.16f, 1.0f)); }, false);
    // White, so that the colour of the image showing it decides the tint; the connect panel makes
    // it blue.
    sprites.ConnectIcon = Make(
        "menu_connect", [] { return SpriteImage::Ring(64, 8.0f, Color::White()); }, false);
    sprites.Check = Make(
        "menu_check", [] { return SpriteImage::Circle(28, Color(0.26f, 0.66f, 0.36f, 1.0f)); }, false);
    return sprites;
}
