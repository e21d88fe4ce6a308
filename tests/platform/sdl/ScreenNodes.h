/*
 * Builders for UI nodes placed by their lower-left corner and size in pixels, shared by tests that
 * compare rendered images; ScreenImage adds a coloured image to the node that ScreenNode makes.
 */
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace platform::testing {

// A screen-space node with its lower-left corner at `position` (scale factor 1, so canvas units are pixels).
inline RectTransform* ScreenNode(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    // With both anchors on one point, the size delta is the node's full size, and with the pivot
    // at the corner the anchored position is that corner.
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

inline Image* ScreenImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                          Color color) {
    auto* image = ScreenNode(name, parent, position, size)->GetGameObject()->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

} // namespace platform::testing
