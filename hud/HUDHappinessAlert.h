#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class GameObject;
class Image;
} // namespace platform

// Blinks an alert beside the happiness meter while homes, workplaces or recreation places are fewer than
// the citizens, until the player dismisses it; also sizes the meter's fill. The HUD manager holds it.
class HUDHappinessAlert : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_alert;
    platform::Ref<platform::Image> m_icon;
    platform::Ref<platform::Image> m_fill;
    // Seconds between checks; 0 checks every frame.
    float m_checkFrequency = 0.0f;

    // The fill's width as that fraction of its width at creation.
    void UpdateFill(float fraction);
    // The alert's button: the player has seen it.
    void ClearAlert();
    // A new session checks again after a dismissal.
    void ClearTouched() { m_touched = false; }
    bool IsTouched() const { return m_touched; }
    bool IsAlertActive() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Check();
    void SetAlert(bool active) const;
    static bool RoleShort();

    float m_timer = 0.0f;
    bool m_touched = false;
    float m_fillInitialSize = 0.0f;
};
