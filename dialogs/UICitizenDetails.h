#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

#include <string>

class Vehicle;

namespace platform {
class GameObject;
class Image;
class Text;
} // namespace platform

// One citizen's row in the citizen list: who it is, which needs are met, its happiness and favourites. It
// refreshes itself about once a second, turns to the leaving colour while its citizen is close to leaving
// and removes itself once the citizen is gone.
class UICitizenDetails : public platform::Component {
public:
    platform::Ref<platform::Text> m_name;
    platform::Ref<platform::Text> m_happinessText;
    platform::Ref<platform::Text> m_likesText;
    platform::Ref<platform::Image> m_background;
    platform::Ref<platform::Image> m_citizenImage;
    platform::Ref<platform::Image> m_happinessFill;
    platform::Ref<platform::Image> m_likesFill;
    platform::Ref<platform::Image> m_rarityImage;
    platform::Ref<platform::GameObject> m_houseCross;
    platform::Ref<platform::GameObject> m_houseTick;
    platform::Ref<platform::GameObject> m_workCross;
    platform::Ref<platform::GameObject> m_workTick;
    platform::Ref<platform::GameObject> m_recreationCross;
    platform::Ref<platform::GameObject> m_recreationTick;
    platform::Ref<platform::GameObject> m_foodCross;
    platform::Ref<platform::GameObject> m_foodTick;
    platform::Color m_normalColor = platform::Color::White();
    platform::Color m_leavingColor{1.0f, 0.7f, 0.66f, 1.0f};
    platform::SpritePtr m_backupCitizen;
    float m_fillWidth = 0.0f;
    // The favourite's title when there is none to name.
    std::string m_likesUndiscovered = "Undiscovered";

    void Setup(Vehicle* vehicle);
    // The row's button: the citizen's thoughts on top of the list.
    void OnClick();
    Vehicle* GetVehicle() const { return m_vehicle.Get(); }

    // "73%": the level in whole percent, rounded to the nearest (halves to even).
    static std::string HappinessText(float happiness);

protected:
    void Update() override;

private:
    // False when the row has removed itself.
    bool UpdateDetails();
    void UpdateLikes();
    void Remove();

    platform::Ref<Vehicle> m_vehicle;
    float m_updateTimer = 1.0f;
    // Set up with a car: a row whose car has gone since removes itself.
    bool m_hasCitizen = false;
};
