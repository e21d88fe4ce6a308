#pragma once

#include "buildings/Building.h"
#include "hud/ScreenOrientation.h"
#include "hud/UIMenu.h"
#include "map/ExpansionTiers.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <functional>
#include <string>

class UICard;

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform

// The purchase of an expansion zone for coins and expansion cards: the tapped zone's size and price, the
// cards held, the zone highlighted in the world while the dialog shows.
class DialogExpansionZone : public platform::SceneSingleton<DialogExpansionZone, UIMenu> {
public:
    // A dialog's place and turn in portrait and in landscape.
    struct OrientationSetup {
        platform::Vector2 portraitPos;
        platform::Vector3 portraitRotation;
        platform::Vector2 landscapePos;
        platform::Vector3 landscapeRotation;

        platform::Vector2 GetPosition(ScreenOrientation orientation) const;
        platform::Vector3 GetRotation(ScreenOrientation orientation) const;
    };

    // Seconds the advisor shows the message after a purchase.
    static constexpr float kAdvisorMessageSeconds = 5.0f;

    // Set by the content (the editor's fields).
    platform::Ref<UICard> m_card;
    platform::Ref<platform::Image> m_progressFill;
    platform::Ref<platform::Text> m_progressText;
    platform::Ref<platform::Button> m_buyButton;
    platform::Ref<platform::Text> m_hintText;
    platform::Ref<platform::Text> m_sizeText;
    platform::Ref<platform::Text> m_costText;
    platform::Ref<platform::Image> m_coinBackground;
    platform::Color m_canAffordColor = platform::Color::White();
    platform::Color m_cantAffordColor = platform::Color::White();
    float m_fillWidth = 0.0f;
    std::string m_advisorSuccessMessage;
    // The city's fireworks after a purchase; wired by the scene, which knows the city-level manager.
    std::function<void()> m_playFireworks;

    void Buy();
    void OnButtonClose();
    Building* GetZone() const { return m_building.Get(); }
    const ExpansionTiers::ExpansionCost& Cost() const { return m_cost; }
    // Cards and coins held cover the price, and the price list still has an entry for the zone.
    bool CanBuy() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    void InitDialog();
    void OnOrientationChanged();

    platform::Ref<Building> m_building;
    ExpansionTiers::ExpansionCost m_cost;
    bool m_priced = false;
    platform::EventToken m_orientationToken = 0;
};
