/*
 * Sells the selected expansion zone for coins and expansion cards. On show it takes the building
 * from BuildingPlacement, highlights it and has InitDialog derive the size, price and widgets from
 * it; a change of orientation runs InitDialog again while a zone is held. Buy leaves the purchase
 * to ExpansionTiers, then closes the dialog and celebrates. The methods share m_building, set on
 * show and emptied on hide, while m_cost and m_priced hold what the last InitDialog found.
 */
#include "dialogs/DialogExpansionZone.h"

#include "buildings/BuildingPlacement.h"
#include "core/AudioManager.h"
#include "dialogs/UICard.h"
#include "hud/HUDAssistant.h"
#include "hud/OrientationController.h"
#include "hud/UIController.h"
#include "map/ExpansionZones.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "services/Analytics.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsLandscape(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::LandscapeLeft ||
           orientation == ScreenOrientation::LandscapeRight;
}

const char* SizeName(ExpansionTiers::ZoneSize size) {
    switch (size) {
    case ExpansionTiers::ZoneSize::Large:
        return "Large";
    case ExpansionTiers::ZoneSize::Medium:
        return "Medium";
    default:
        return "Small";
    }
}

// A missing Currency counts as zero cards, which blocks a purchase at any card price above zero.
int CardsHeld() {
    return Currency::Instance != nullptr ? Currency::Instance->ExpansionCards() : 0;
}

int CoinsHeld() {
    return Currency::Instance != nullptr ? Currency::Instance->Coins() : 0;
}

// A filled image takes the share as its fill amount; any other keeps its height and gets share x width.
void SetBar(platform::Image& fill, float share, float width) {
    if (fill.Type() == platform::ImageType::Filled) {
        fill.SetFillAmount(share);
        return;
    }
    if (auto* rect = fill.GetComponent<platform::RectTransform>()) {
        // With a share of 0.4 and a width of 200 the bar becomes 80 wide.
        rect->SetSizeDelta({share * width, rect->SizeDelta().y});
    }
}

void SetText(const platform::Ref<platform::Text>& text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}

} // namespace

platform::Vector2 DialogExpansionZone::OrientationSetup::GetPosition(ScreenOrientation orientation) const {
    // Any orientation other than the two landscape ones gets the portrait values.
    return IsLandscape(orientation) ? landscapePos : portraitPos;
}

platform::Vector3 DialogExpansionZone::OrientationSetup::GetRotation(ScreenOrientation orientation) const {
    return IsLandscape(orientation) ? landscapeRotation : portraitRotation;
}

void DialogExpansionZone::Awake() {
    SceneSingleton::Awake();
    // The handler captures a Ref and tests it, so a call that arrives after the dialog has gone
    // does nothing. The token is kept for OnDestroy, which ends the subscription.
    const platform::Ref<DialogExpansionZone> self(this);
    m_orientationToken = OrientationController::OnOrientationChanged.Subscribe([self](ScreenOrientation) {
        if (self) {
            self->OnOrientationChanged();
        }
    });
}

void DialogExpansionZone::OnDestroy() {
    OrientationController::OnOrientationChanged.Unsubscribe(m_orientationToken);
    SceneSingleton::OnDestroy();
}

void DialogExpansionZone::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("expansion_zone");
    }
    m_building = BuildingPlacement::Instance != nullptr
                     ? BuildingPlacement::Instance->SelectedBuildingForStatus()
                     : nullptr;
    if (Building* zone = m_building.Get()) {
        ExpansionZones::HighLightExpansionZone(*zone);
    }
    InitDialog();
}

void DialogExpansionZone::OnHideUiElement() {
    // A purchase removes the zone before the dialog closes, so the reference may be empty by now.
    if (Building* zone = m_building.Get()) {
        ExpansionZones::ClearExpansionZoneHighLight(*zone);
    }
    // With no zone held, OnOrientationChanged does nothing while the dialog is hidden.
    m_building = nullptr;
}

void DialogExpansionZone::OnOrientationChanged() {
    if (m_building) {
        InitDialog();
    }
}

bool DialogExpansionZone::CanBuy() const {
    // Both amounts must suffice: at a price of 3 cards and 500 coins, 3 cards and 499 coins are
    // refused. The holdings are read afresh at each call, the price is the one InitDialog stored.
    return m_priced && CardsHeld() >= m_cost.cards && CoinsHeld() >= m_cost.coins;
}

void DialogExpansionZone::InitDialog() {
    Building* zone = m_building.Get();
    const ExpansionTiers* tiers = ExpansionTiers::Instance;
    const ExpansionTiers::ZoneSize size =
        zone != nullptr ? ExpansionZones::GetExpansionZoneSize(*zone) : ExpansionTiers::ZoneSize::Small;
    // The price and m_priced must be stored before CanBuy is called below, because it reads both.
    m_cost = tiers != nullptr ? tiers->GetCost(size) : ExpansionTiers::ExpansionCost{};
    m_priced = zone != nullptr && tiers != nullptr && tiers->IsPriced(size);

    const int cards = CardsHeld();
    const bool cardsShort = cards < m_cost.cards;
    const bool canBuy = CanBuy();
    if (m_buyButton) {
        m_buyButton->SetInteractable(canBuy);
    }
    if (m_hintText) {
        // The hint follows the cards alone: with enough cards but too few coins it stays hidden
        // although the button is disabled.
        m_hintText->GetGameObject()->SetActive(cardsShort);
    }
    if (m_progressFill) {
        // Holding 2 of 5 cards gives 0.4, and 7 of 5 is clamped to 1. A price of no cards shows a
        // full bar and avoids dividing by zero; the text below is not clamped and would read
        // "7/5".
        const float share =
            m_cost.cards > 0
                ? std::clamp(static_cast<float>(cards) / static_cast<float>(m_cost.cards), 0.0f, 1.0f)
                : 1.0f;
        SetBar(*m_progressFill, share, m_fillWidth);
    }
    SetText(m_progressText, std::to_string(cards) + "/" + std::to_string(m_cost.cards));
    SetText(m_costText, "x" + std::to_string(m_cost.coins));
    SetText(m_sizeText, SizeName(size));
    if (UICard* card = m_card.Get()) {
        SetText(card->Count, "x" + std::to_string(cards));
    }
    if (m_coinBackground) {
        m_coinBackground->SetColor(canBuy ? m_canAffordColor : m_cantAffordColor);
    }
    if (zone != nullptr && CameraController::Instance != nullptr) {
        // This belongs to every refill, so a turn of the device points the camera at the zone
        // again.
        CameraController::Instance->LookAt(zone->GetTransform()->Position(), true, -1.0f, -1.0f);
    }
}

void DialogExpansionZone::Buy() {
    Building* zone = m_building.Get();
    // Tested again here because the holdings may have changed since InitDialog enabled the button.
    if (zone == nullptr || ExpansionTiers::Instance == nullptr || !CanBuy()) {
        return;
    }
    // Despawns the zone, spends the coins and then the cards and prices later zones from the next entry.
    if (!ExpansionTiers::Instance->BuyZone(*zone)) {
        // A refused purchase leaves the dialog open and skips the sound, fireworks and message.
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->MapExpansion();
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
    AudioManager::SoundPlay(AudioType::Fanfare1);
    if (m_playFireworks) {
        m_playFireworks();
    }
    if (HUDAssistant::Instance != nullptr && !m_advisorSuccessMessage.empty()) {
        HUDAssistant::Instance->QueueMessage(m_advisorSuccessMessage, HUDAssistant::Mode::Tip,
                                             kAdvisorMessageSeconds, HUDAssistant::Overlay::Without,
                                             HUDAssistant::TextEntry::NewText);
    }
}

void DialogExpansionZone::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
