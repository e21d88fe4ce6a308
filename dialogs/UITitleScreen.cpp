/*
 * Leads from the title to a running city. Show resets the panels and the clock and records which
 * slots hold a city. A touch then opens the slot menu, or the connect panel while the clock is not
 * ready, and Update swaps that panel for the menu once it is.
 */
#include "dialogs/UITitleScreen.h"

#include "buildings/Resource.h"
#include "core/Game.h"
#include "core/GameState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SingletonGuard.h"
#include "services/Analytics.h"
#include "services/CloudTime.h"
#include "vehicles/CommuteManager.h"

namespace {

// Slot numbers run from 1 to 3, while this array and m_slotHasCity are indexed from 0 in the same
// order.
constexpr std::array<GameSlot, 3> kSlots = {GameSlot::User1, GameSlot::User2, GameSlot::User3};

// The clock is booted on the first visit and only reset on later ones.
void StartOrResetClock() {
    if (!CloudTime::instance().HasBooted()) {
        CloudTime::Bootstrap();
        return;
    }
    CloudTime::Reset();
}

} // namespace

void UITitleScreen::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "UITitleScreen");
}

void UITitleScreen::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void UITitleScreen::Show() {
    GetGameObject()->SetActive(true);
    m_slotMenuShown = false;
    m_connectPanelShown = false;
    StartOrResetClock();
    m_forceGreybox = false;
    RefreshCityInfo();
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->EnableCommuteTimer(true);
    }
    if (Resource::Instance != nullptr) {
        Resource::Instance->InfinitePower = false;
        Resource::Instance->InfiniteFood = false;
        Resource::Instance->InfiniteRoads = false;
    }
}

void UITitleScreen::Hide() {
    GetGameObject()->SetActive(false);
}

bool UITitleScreen::IsShown() const {
    return GetGameObject()->ActiveSelf();
}

// The answers are kept, so this must run again after a city is created or deleted.
void UITitleScreen::RefreshCityInfo() {
    for (size_t index = 0; index < kSlots.size(); ++index) {
        m_slotHasCity[index] = GameState::GetCityInfo(kSlots[index]).has_value();
    }
}

bool UITitleScreen::SlotHasCity(int slot) const {
    if (slot < 1 || slot > 3) {
        return false;
    }
    return m_slotHasCity[static_cast<size_t>(slot - 1)];
}

void UITitleScreen::OnTouchScreen() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->FirstInteraction();
    }
    if (CloudTime::IsReady()) {
        m_connectPanelShown = false;
        m_slotMenuShown = true;
        return;
    }
    m_connectPanelShown = true;
}

void UITitleScreen::OnSlotSelected(int slot) {
    if (slot < 1 || slot > 3 || Game::Instance == nullptr || !CloudTime::IsReady()) {
        return;
    }
    // The second argument is true for an empty slot: an empty slot 2 passes kSlots[1] and true.
    Game::Instance->StartGame(kSlots[static_cast<size_t>(slot - 1)], !SlotHasCity(slot), m_forceGreybox);
}

void UITitleScreen::Update() {
    if (m_connectPanelShown && CloudTime::IsReady()) {
        m_connectPanelShown = false;
        m_slotMenuShown = true;
    }
}
