#pragma once

#include "core/TargetObject.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Port.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <string_view>

// The placement panel the building tool drives: header, footer and the confirm, cancel, rotate
// and delete actions.
class PlacementHudPort : public platform::Port<PlacementHudPort> {
public:
    using Callback = std::function<void()>;

    virtual void Open(std::string_view /*footerText*/, std::string_view /*headerText*/,
                      Callback /*footerCloseCallback*/, platform::SpritePtr /*footerSprite*/) {}
    virtual void Close() {}
    virtual void SetTarget(const TargetObject& /*targetObject*/, bool /*autoZoom*/,
                           Callback /*confirmCallback*/, Callback /*cancelCallback*/,
                           Callback /*rotateCallback*/, Callback /*deleteCallback*/) {}
    virtual void ClearTarget() {}
    virtual bool HasTarget() const { return false; }
    virtual void SetValidPlacement() {}
    virtual void SetInvalidPlacement() {}
    virtual void UpdateFooterText(std::string_view /*text*/) {}
    // Feedback at a tapped expansion zone: the unreachable text, or the missing population (popFeedback).
    virtual void SetExpansionTarget(platform::Vector3 /*target*/, std::string_view /*text*/,
                                    bool /*popFeedback*/) {}
    // A short text that rises from the world point and fades, such as the refund of a deleted building.
    virtual void ShowFloatingText(platform::Vector3 /*worldPos*/, std::string_view /*richText*/) {}
    virtual void HideCommandBar() {}

protected:
    ~PlacementHudPort() = default;
};
