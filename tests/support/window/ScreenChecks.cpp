/*
 * Finds where UI objects lie on screen and counts matching pixels there, so a test can take an
 * area from the live layout and look for its ink in a screenshot.
 */
#include "support/window/ScreenChecks.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace platform::testing {

Rect ScreenRect(const Component& component) {
    return UiGeometry::ScreenRect(*component.GetComponent<RectTransform>(), nullptr);
}

Rect ScreenRect(const GameObject& object) {
    return UiGeometry::ScreenRect(*object.GetComponent<RectTransform>(), nullptr);
}

// Edges are truncated and the right and top ones left out: x 10.6 with width 5 covers columns 10
// to 14. Without the clamping, pixels outside would read as Color::Clear() and might match, since
// Near ignores alpha.
int CountNear(const PngImage& image, const Rect& area, Color color, float tolerance) {
    const int left = std::max(0, static_cast<int>(area.x));
    const int bottom = std::max(0, static_cast<int>(area.y));
    const int right = std::min(image.Width, static_cast<int>(area.x + area.width));
    const int top = std::min(image.Height, static_cast<int>(area.y + area.height));
    int count = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) {
            count += Near(image.At(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// An area flush with the right or top edge still counts as inside.
bool Inside(const PngImage& image, const Rect& area) {
    return area.x >= 0.0f && area.y >= 0.0f && area.x + area.width <= static_cast<float>(image.Width) &&
           area.y + area.height <= static_cast<float>(image.Height);
}

} // namespace platform::testing
