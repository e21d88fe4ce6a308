#pragma once

#include "hud/ScreenOrientation.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class RectTransform;
}

// Switches one UI rectangle between a portrait and a landscape anchoring; the rectangle then fills exactly
// the anchored area.
class OrientationAnchors : public platform::Component {
public:
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Vector2 portraitAnchorMin;
    platform::Vector2 portraitAnchorMax{1.0f, 1.0f};
    platform::Vector2 landscapeAnchorMin;
    platform::Vector2 landscapeAnchorMax{1.0f, 1.0f};
    ScreenOrientation currentOrientation = ScreenOrientation::Portrait;

    void UpdatePosition();
    platform::Vector2 GetAnchorMin() const;
    platform::Vector2 GetAnchorMax() const;
    // Only LandscapeLeft counts here.
    bool IsLandscape() const { return currentOrientation == ScreenOrientation::LandscapeLeft; }
    void OnOrientationChange(ScreenOrientation orientation);

protected:
    void Start() override;
    void Update() override;
};
