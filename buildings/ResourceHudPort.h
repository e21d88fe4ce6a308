#pragma once

#include "buildings/ResourceType.h"
#include "platform/scene/Port.h"

#include <string_view>

namespace platform {
class Transform;
}

// The three resource bars of the HUD as the economy drives them: an animated number per bar, its warning
// look, its requirement notch, its status and debug lines.
class ResourceHudPort : public platform::Port<ResourceHudPort> {
public:
    // Once: creates the numbers (0 .. 1, at 0) and hides the low-stock markers.
    virtual void InitBars() {}
    virtual void SetBarMaximum(ResourceType /*type*/, int /*maximum*/) {}
    virtual void MoveBarTo(ResourceType /*type*/, int /*value*/, bool /*instant*/) {}
    // One animation step of every number.
    virtual void UpdateBars() {}
    virtual void SetBarsVisible(bool /*visible*/) {}
    // Restarts the bar's warning animation (a debit).
    virtual void PlayWarning(ResourceType /*type*/) {}
    virtual bool IsWarningPlaying(ResourceType /*type*/) const { return false; }
    // Restarts the icon's animation (a credit).
    virtual void PlayGain(ResourceType /*type*/) {}
    // The fill and notch sprites for a requirement that is met or not.
    virtual void ShowRequirementMet(ResourceType /*type*/, bool /*met*/) {}
    // ratio in 0 .. 1 of the bar's width.
    virtual void SetNotch(ResourceType /*type*/, float /*ratio*/) {}
    virtual void ShowStatus(ResourceType /*type*/, std::string_view /*text*/) {}
    virtual void HideStatuses() {}
    // Whether the bar's debug line is shown now (it follows its bar); only then is it given a text.
    virtual bool ShowDebugLine(ResourceType /*type*/) { return false; }
    virtual void SetDebugLine(ResourceType /*type*/, std::string_view /*text*/) {}
    // Where collected icons fly to; null when the bar has none.
    virtual platform::Transform* IconTransform(ResourceType /*type*/) { return nullptr; }

protected:
    ~ResourceHudPort() = default;
};
