#pragma once

#include "core/TargetObject.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <string_view>

// The placement panel the building tool drives: header, footer and the confirm, cancel, rotate
// and delete actions.
class PlacementHudPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline PlacementHudPort* Instance = nullptr;

    using Callback = std::function<void()>;

    virtual void Open(std::string_view footerText, std::string_view headerText, Callback footerCloseCallback,
                      platform::SpritePtr footerSprite) = 0;
    virtual void Close() = 0;
    virtual void SetTarget(const TargetObject& targetObject, bool autoZoom, Callback confirmCallback,
                           Callback cancelCallback, Callback rotateCallback, Callback deleteCallback) = 0;
    virtual void ClearTarget() = 0;
    virtual bool HasTarget() const = 0;
    virtual void SetValidPlacement() = 0;
    virtual void SetInvalidPlacement() = 0;
    virtual void UpdateFooterText(std::string_view text) = 0;
    // Feedback at a tapped expansion zone: the unreachable text, or the missing population (popFeedback).
    virtual void SetExpansionTarget(platform::Vector3 target, std::string_view text, bool popFeedback) = 0;
    // A short text that rises from the world point and fades, such as the refund of a deleted building.
    virtual void ShowFloatingText(platform::Vector3 worldPos, std::string_view richText) = 0;
    virtual void HideCommandBar() = 0;

protected:
    ~PlacementHudPort() = default;
};
