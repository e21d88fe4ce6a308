#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"
#include "map/ExpansionTiers.h"
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Sprite.h"
#include "progression/DeliveryConfig.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class UICard;
class Vehicle;
class BuildingData;

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
class TweenAnimation;
} // namespace platform

// Opens a delivery: draws the truck's contents, drives the truck in and sends the items out of it one card
// per tap; the last card of some deliveries is a choice of two. The delivery is credited once, when the
// last card is tapped away (cards, coins and gems through the fly-in, expansion cards at once), or when
// the session is left mid-reveal, so a drawn delivery is never lost nor paid twice. A scene singleton.
class DialogRevealCards : public platform::SceneSingleton<DialogRevealCards, UIMenu> {
public:
    // Set by the content (the editor's fields).
    // The truck's animations: "MoveIn", "Idle", "TruckDown", "TruckUp".
    platform::Ref<platform::TweenAnimation> m_animation;
    // The flying card's animations: "CardScale", "CardRotate", "LandingScale".
    platform::Ref<platform::TweenAnimation> m_cardAnimation;
    // The rarity and kind panels: "In", "Out".
    platform::Ref<platform::TweenAnimation> m_rarityTween;
    platform::Ref<platform::TweenAnimation> m_typeTween;
    platform::Ref<platform::GameObject> m_upgradeAvailable;
    // The truck's picture, by delivery type.
    platform::Ref<platform::Image> m_truckPicture;
    platform::SpritePtr m_pictureTutorial;
    platform::SpritePtr m_pictureAuto;
    std::array<platform::SpritePtr, 5> m_pictureReward;
    // The card's flight, first point = start.
    std::vector<platform::Ref<platform::Transform>> m_pathPoints;
    platform::Ref<platform::Image> m_remainingCardsIcon;
    platform::Ref<platform::Image> m_remainingCardsBackgroud;
    platform::Ref<platform::Image> m_rarityCards;
    platform::Ref<platform::Image> m_rarityBackground;
    platform::Ref<platform::Text> m_rarityText;
    platform::Ref<platform::Image> m_typeIcon;
    platform::Ref<platform::Image> m_typeBackground;
    platform::Ref<platform::Text> m_typeText;
    platform::Ref<platform::Text> m_totalCardsText;
    platform::Ref<platform::Image> m_cardsIcon;
    platform::Ref<platform::GameObject> m_newBackground;
    platform::Ref<platform::Image> m_resourceIcon;
    platform::Ref<UICard> m_UICard;
    platform::Ref<platform::Text> m_headingText;
    platform::SpritePtr m_homeSprite, m_workSprite, m_playSprite, m_decorationIcon, m_serviceIcon,
        m_attractionIcon;
    std::string m_homeText = "Home", m_workText = "Workplace", m_playText = "Recreation",
                m_decorationText = "Decoration", m_serviceText = "Service", m_attractionText = "Attraction";
    platform::Ref<platform::GameObject> m_infoContainer;
    platform::Ref<platform::GameObject> m_expansionAvailable;
    platform::Ref<platform::GameObject> m_cardFront;
    platform::Ref<platform::Image> m_cardAnim;
    std::vector<platform::SpritePtr> m_cardSprites;
    float m_cardAnimateSpeed = 0.05f;
    float m_touchDelay = 0.2f;
    // The choice panel's dimmer ("FadeIn", "FadeOut") and panel ("ScaleIn", "ScaleOut").
    platform::Ref<platform::TweenAnimation> m_backgroundTween;
    platform::Ref<platform::TweenAnimation> m_subDialogTween;
    platform::Ref<UICard> m_cardLeft;
    platform::Ref<UICard> m_cardRight;
    platform::Ref<platform::Image> m_cardsLeftIcon, m_cardsRightIcon;
    platform::Ref<platform::GameObject> m_newBackgroundLeftIcon, m_newBackgroundRightIcon;
    platform::Ref<platform::Image> m_resourceLeft, m_resourceRight;
    platform::Ref<platform::GameObject> m_choiceContainer;
    float m_cardPathTime = 1.2f;
    platform::AnimationCurve m_cardEase = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    // Draws the truck's delivery and opens it (null truck: one got at once with gems). With nothing drawn
    // the truck leaves and no dialog opens.
    static void Show(EntityType deliveryType, Vehicle* vehicle);

    // Bound by the content to the events named.
    // The truck's "MoveIn" ended.
    void TruckStopped();
    // A "TruckUp" ended.
    void TruckUpFinished();
    // The player pressed on the dialog.
    void PointerDown();
    // The choice panel's "ScaleOut" ended.
    void OnSubDialogClosed();
    // A choice card: 0 the last item, 1 its alternative.
    void OnCardSelected(int index);
    // The tap on the card.
    void OnCardClicked();
    // The card's back turns frame by frame while it flies.
    void UpdateCard();

    // The session is being left: an unrevealed delivery is finished as if its last card were tapped, so
    // the save written next holds its items.
    void Reset();
    // The back key does not skip a delivery.
    void OnBackKey() override {}

    // A drawn delivery not yet credited.
    bool IsOwed() const { return m_delivered.has_value(); }
    const std::optional<Delivered>& Delivery() const { return m_delivered; }
    int ShowingIndex() const { return m_showingIndex; }
    int ChosenIndex() const { return m_chosenIndex; }
    bool TruckFinishedIn() const { return m_truckFinishedIn; }
    bool IsCardFlying() const;
    bool IsChoiceOpen() const;

    // "<n> of <count>" with both numbers in gold.
    static std::string HeadingText(int showing, int count);
    // The truck picture of a delivery type: 0-4 the reward trucks, 5 the tutorial trucks, 6 any other.
    static int TruckPictureIndex(EntityType deliveryType);
    // Some zone's price is met: its population, its expansion cards and its coins.
    static bool CanAffordExpansion(std::span<const ExpansionTiers::ExpansionCost> costs, int population,
                                   int expansionCards, int coins);

protected:
    void OnShowUiElement() override;
    void Update() override;

private:
    void Open(EntityType deliveryType, Vehicle* vehicle);
    bool InitDialog();
    void OnReportClosed();
    void PlayCardFlyOut();
    void SetupWaypoints();
    void OnPathComplete();
    void SetupCard(bool nextCard);
    void CompleteFlight();
    void ShowCardChoice(const DeliveredItem& item0, const DeliveredItem& item1);
    // The last tap: the dialog closes, the truck leaves, the task system hears of it, the items are
    // credited and a save is marked.
    void Finish();
    void CreditDelivery(const Delivered& delivery) const;
    static void WorldDeployEntity(const DeliveredItem& item);
    // The item on show: on the last card of a delivery with alternates, the one chosen.
    const DeliveredItem* ItemOnShow() const;
    void SetTruckPicture();
    void RestartTruck(const char* id);

    // The card face and the detail panels (DialogRevealCardsFace.cpp).
    void SetUICard(const DeliveredItem& item);
    void UpdateDetails(const DeliveredItem& item);
    void SetupChoiceCard(UICard& uiCard, const DeliveredItem& item, platform::Image* cardsIcon,
                         platform::GameObject* newBackground, platform::Image* resourceIcon);
    void SetBuildingFace(UICard& uiCard, const BuildingData& data, const DeliveredItem& item,
                         platform::Image* cardsIcon, platform::GameObject* newBackground,
                         platform::Image* resourceIcon);
    void SetCurrencyFace(UICard& uiCard, const DeliveredItem& item, platform::Image* cardsIcon,
                         platform::GameObject* newBackground);
    // The kind icon and name of a building type, tested as house, recreation, workplace, decoration,
    // service, attraction; an empty name for none.
    std::pair<platform::SpritePtr, std::string> KindOf(EntityType type) const;
    void CheckUpgradeBuilding();
    void CheckCanAffordExpansion(int newCards);

    platform::Ref<Vehicle> m_vehicle;
    EntityType m_deliveryType = EntityType::None;
    int m_showingIndex = 0;
    std::optional<Delivered> m_delivered;
    int m_chosenIndex = -1;
    float m_cardTimer = 0.0f;
    int m_cardIndex = 0;
    double m_lastTouchTime = 0.0;
    bool m_truckFinishedIn = false;
    platform::TweenHandle m_flight;
};
