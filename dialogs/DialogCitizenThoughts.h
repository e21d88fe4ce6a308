#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "vehicles/CitizenThoughtsPort.h"
#include "vehicles/Vehicle.h"

#include <string>

class UIThoughtBubble;

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace platform

// What one citizen of the city thinks: its needs, happiness, favourite buildings and, while it is about to
// leave, the countdown. While open the camera follows the citizen, its car is outlined over a dimmed scene
// and the HUD is hidden. A scene singleton.
class DialogCitizenThoughts
    : public platform::SceneSingleton<DialogCitizenThoughts, UIMenu, CitizenThoughtsPort> {
public:
    // Set by the content (the editor's fields).
    platform::Ref<UIThoughtBubble> m_workBubble;
    platform::Ref<UIThoughtBubble> m_restBubble;
    platform::Ref<UIThoughtBubble> m_playBubble;
    platform::Ref<UIThoughtBubble> m_foodBubble;
    platform::Ref<platform::Text> m_nameText;
    platform::Ref<platform::Text> m_happinessText;
    platform::Ref<platform::Text> m_leavingtext;
    platform::Ref<platform::Text> m_likesText;
    platform::Ref<platform::Text> m_barLikesText;
    platform::Ref<platform::Text> m_rarityText;
    platform::Ref<platform::Image> m_titleBackground;
    platform::Ref<platform::Image> m_likesFill;
    platform::Ref<platform::Image> m_happinessFill;
    // The citizen's portrait: the UI draws no meshes.
    platform::Ref<platform::Image> m_citizenPortrait;
    float m_fillWidth = 0.0f;
    std::string m_likesUndiscovered = "Undiscovered";

    static constexpr int kOutlineIndex = 2;

    void Show(Vehicle* vehicle) override;
    // The close control: closes only while in use.
    void OnClick();
    // Closes, then sends the citizen away without asking.
    void OnEvict();

    Vehicle* GetVehicle() const { return m_vehicle.Get(); }
    platform::Transform* TrackedTarget() const { return m_trackingTarget.Get(); }

    // "Happiness 73%": the level in whole percent, rounded down; above 100 % for a citizen past content.
    static std::string HappinessText(float happiness);
    // Whole seconds until the citizen leaves as the player is told: the buffer taken off, never below 0.
    static int LeaveSeconds(Vehicle& vehicle);

protected:
    void Update() override;
    void OnHideUiElement() override;

private:
    void Fill(Vehicle& vehicle);
    void ShowRarity(const Vehicle& vehicle);
    void CheckTracking(Vehicle& vehicle);
    void UpdateTracking(platform::Transform* target);
    void TrackingChanged();
    void RefreshHappiness(const Vehicle& vehicle);
    void UpdateLeaveTimer(Vehicle& vehicle);
    void UpdateLikes(const Vehicle& vehicle);
    void SetOutline(int index) const;
    void Close();

    platform::Ref<Vehicle> m_vehicle;
    platform::Ref<platform::Transform> m_trackingTarget;
    platform::Ref<platform::GameObject> m_goCitizen;
    platform::EventSubscription m_trackingChanged;
    float m_lastCitizenHappiness = 0.0f;
    int m_lastDisplayTime = -1;
    bool m_leaveShown = false;
    // Filled for a car since it opened, so a car gone since closes it.
    bool m_showsVehicle = false;
};
