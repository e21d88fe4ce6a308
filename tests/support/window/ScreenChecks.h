#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "support/window/PngImage.h"

namespace platform {
class Component;
class GameObject;
} // namespace platform

namespace platform::testing {

// The colours the window tests look for in screenshots.
namespace WindowInk {
// The HUD's light ink (counters, bar labels, the placement header).
inline constexpr Color HudCream{0.98f, 0.96f, 0.9f, 1.0f};
// Text on light panels (dialogs, the slot cards).
inline constexpr Color DarkText{0.12f, 0.16f, 0.24f, 1.0f};
// The fill of a slot card.
inline constexpr Color SlotCard{0.92f, 0.95f, 1.0f, 1.0f};
// The placement bar's confirm button.
inline constexpr Color ConfirmGreen{0.3f, 0.7f, 0.38f, 1.0f};
} // namespace WindowInk

// The screen rectangle of the object's (or the component's object's) rect transform.
Rect ScreenRect(const Component& component);
Rect ScreenRect(const GameObject& object);
// Pixels of the colour, within the tolerance, inside the area; the part outside the image counts none.
int CountNear(const PngImage& image, const Rect& area, Color color, float tolerance);
// Whether the area lies wholly inside the image.
bool Inside(const PngImage& image, const Rect& area);

} // namespace platform::testing
