/*
 * Applies the anchor pair of the current orientation to one rectangle, at start and after each
 * turn. Update compares the screen's width and height every frame and flips currentOrientation,
 * which the anchor getters read.
 */
#include "hud/OrientationAnchors.h"

#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

platform::Vector2 OrientationAnchors::GetAnchorMin() const {
    return IsLandscape() ? landscapeAnchorMin : portraitAnchorMin;
}

platform::Vector2 OrientationAnchors::GetAnchorMax() const {
    return IsLandscape() ? landscapeAnchorMax : portraitAnchorMax;
}

void OrientationAnchors::UpdatePosition() {
    platform::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    rect->SetAnchors(GetAnchorMin(), GetAnchorMax());
    // With no offset and a zero size delta, the rectangle's edges coincide with its anchors.
    rect->SetAnchoredPosition(platform::Vector2(0.0f, 0.0f));
    rect->SetSizeDelta(platform::Vector2(0.0f, 0.0f));
}

void OrientationAnchors::OnOrientationChange(ScreenOrientation orientation) {
    (void)orientation;
    UpdatePosition();
}

void OrientationAnchors::Start() {
    UpdatePosition();
}

void OrientationAnchors::Update() {
    const int width = platform::Screen::Width();
    const int height = platform::Screen::Height();
    // Going from portrait to 1920 by 1080 switches once, as the stored value then no longer
    // matches. A square screen fits neither branch and keeps its anchoring.
    if (width > height && currentOrientation == ScreenOrientation::Portrait) {
        currentOrientation = ScreenOrientation::LandscapeLeft;
        UpdatePosition();
    } else if (height > width && currentOrientation == ScreenOrientation::LandscapeLeft) {
        currentOrientation = ScreenOrientation::Portrait;
        UpdatePosition();
    }
}
