#pragma once

#include "hud/UIMenu.h"
#include "map/CitizenLeavingPort.h"
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"

#include <array>
#include <optional>
#include <string>

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform
class Vehicle;

// Shows an unhappy citizen on its way out: the camera follows its car, the advisor warns, and the panel
// counts down the time left to give it a home, a workplace and recreation, ticking off each need once met.
// One car at a time; the countdown keeps running while the HUD hides the panel. A scene singleton.
class HUDCitizenLeaving : public platform::SceneSingleton<HUDCitizenLeaving, UIMenu, CitizenLeavingPort> {
public:
    // One need: its icon (opaque while unmet), the tick that plays when it is met and the cross shown
    // while it is missing.
    struct Need {
        platform::Ref<platform::Image> m_icon;
        platform::Ref<platform::Image> m_tick;
        platform::Ref<platform::Image> m_cross;
    };

    platform::Ref<platform::Image> m_citizenIcon;
    platform::Ref<platform::Image> m_border;
    platform::Ref<platform::Image> m_textBackground;
    Need m_rest;
    Need m_work;
    Need m_recreation;
    platform::Ref<platform::Text> m_infoText;
    platform::Ref<platform::Text> m_citizenName;
    platform::Ref<platform::GameObject> m_arrowObject;
    std::string m_advisorMessage;
    float m_advisorLength = 4.0f;

    void Show(Vehicle* vehicle);
    // The citizen became happy again: hides the panel if that car is the tracked one.
    void RemoveVehicle(Vehicle* vehicle);
    // Shows the panel again when the HUD comes back to a mode that has it and a car is still tracked.
    void CheckResume();
    // Forgets the car and hides the panel.
    void Hide();
    // The panel's button: the tracked citizen's thoughts.
    void OnClick();

    Vehicle* GetVehicle() const override;
    // A car is tracked and the camera follows it.
    bool IsTrackingVehicle() const;
    bool IsCountingDown() const { return IsRoutineRunning(m_countdown); }
    // The seconds on show, none before the first count.
    std::optional<int> ShownSeconds() const { return m_shownSeconds; }

protected:
    void Awake() override;
    void Update() override;

private:
    platform::Routine Countdown();
    // False once the car is gone, has left or has run out of time.
    static bool StillLeaving(Vehicle* car);
    void ShowSeconds(Vehicle& car, int seconds);
    void FlashBorder(float left, float buffer) const;
    void UpdateDetails(const Vehicle& car);
    void ResetTicks() const;
    void Present(Vehicle& car);
    void Release();
    void RestoreFrame() const;

    platform::Ref<Vehicle> m_vehicle;
    platform::RoutineHandle m_countdown;
    // As authored: the flash of one citizen's last seconds does not carry over to the next.
    platform::Color m_borderColor = platform::Color::White();
    platform::Color m_textBackgroundColor = platform::Color::White();
    std::optional<int> m_shownSeconds;
};
