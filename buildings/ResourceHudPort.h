#pragma once

#include "buildings/ResourceType.h"

#include <string_view>

namespace platform {
class Transform;
}

// The three resource bars of the HUD as the economy drives them: an animated number per bar, its warning
// look, its requirement notch, its status and debug lines.
class ResourceHudPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline ResourceHudPort* Instance = nullptr;

    // Once: creates the numbers (0 .. 1, at 0) and hides the low-stock markers.
    virtual void InitBars() = 0;
    virtual void SetBarMaximum(ResourceType type, int maximum) = 0;
    virtual void MoveBarTo(ResourceType type, int value, bool instant) = 0;
    // One animation step of every number.
    virtual void UpdateBars() = 0;
    virtual void SetBarsVisible(bool visible) = 0;
    // Restarts the bar's warning animation (a debit).
    virtual void PlayWarning(ResourceType type) = 0;
    virtual bool IsWarningPlaying(ResourceType type) const = 0;
    // Restarts the icon's animation (a credit).
    virtual void PlayGain(ResourceType type) = 0;
    // The fill and notch sprites for a requirement that is met or not.
    virtual void ShowRequirementMet(ResourceType type, bool met) = 0;
    // ratio in 0 .. 1 of the bar's width.
    virtual void SetNotch(ResourceType type, float ratio) = 0;
    virtual void ShowStatus(ResourceType type, std::string_view text) = 0;
    virtual void HideStatuses() = 0;
    // Whether the bar's debug line is shown now (it follows its bar); only then is it given a text.
    virtual bool ShowDebugLine(ResourceType type) = 0;
    virtual void SetDebugLine(ResourceType type, std::string_view text) = 0;
    // Where collected icons fly to; null when the bar has none.
    virtual platform::Transform* IconTransform(ResourceType type) = 0;

protected:
    ~ResourceHudPort() = default;
};
