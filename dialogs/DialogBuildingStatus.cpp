/*
 * Opens the dialog on a building, switches between its two pages, answers the buttons and lets the
 * building go again. Show and ShowFirstLand both lead to Open, which selects the building, lays
 * out the page through SwapMode and then fills it through InitDialog. ReleaseBuilding is the
 * counterpart, run when the dialog is hidden for good and when another building takes its place.
 * Later page changes go through ChangeMode, which lets a tween play around the same SwapMode.
 */
#include "dialogs/DialogBuildingStatus.h"

#include "buildings/BuildingPlacement.h"
#include "core/AudioManager.h"
#include "dialogs/BuildingStatusRules.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "dialogs/UIShop.h"
#include "dialogs/UIVariantButton.h"
#include "hud/OrientationController.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "progression/Currency.h"
#include "services/Analytics.h"

#include <algorithm>

void DialogBuildingStatus::Awake() {
    SceneSingleton::Awake();
    // A duplicate that is not the singleton's instance stops here, so it never listens for screen
    // turns.
    if (Instance != this) {
        return;
    }
    m_orientationSubscription = platform::EventSubscription(
        OrientationController::OnOrientationChanged,
        [this](ScreenOrientation orientation) { OnOrientationChanged(orientation); });
}

void DialogBuildingStatus::OnDestroy() {
    // The handler captures this, so it must be gone before the object is.
    m_orientationSubscription.Reset();
    SceneSingleton::OnDestroy();
}

void DialogBuildingStatus::Show(Building* building) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("building_status");
    }
    Open(building, Mode::Info, false);
}

void DialogBuildingStatus::ShowFirstLand(Building* building) {
    Open(building, Mode::Variants, true);
}

void DialogBuildingStatus::Open(Building* building, Mode mode, bool firstLand) {
    if (building == nullptr || building->m_buildingData == nullptr || building->m_buildingLevel == nullptr ||
        UIController::Instance == nullptr) {
        return;
    }
    // Another opening while open (a tap on another building, a landing): the building shown so far is
    // closed properly, and the dialog already in the stack shows the new one.
    const bool alreadyOpen = IsInUse();
    // The order matters: the old building is released while m_building and m_firstLand still
    // describe it. A page swap still waiting from the old building is cancelled first, or it would
    // run against the new one.
    if (alreadyOpen && m_building) {
        CancelInvoke(this, &DialogBuildingStatus::SwapMode);
        ReleaseBuilding();
        m_building = nullptr;
    }
    m_firstLand = firstLand;
    if (!alreadyOpen) {
        // m_building can still hold the building of the previous opening, so the flag keeps
        // OnShowUiElement from refreshing the dialog with it.
        m_opening = true;
        UIController::Instance->OpenDialog(MenuName(), false);
        m_opening = false;
    }
    // If the dialog did not come into use, the new building is neither selected nor stored.
    if (!IsInUse()) {
        return;
    }
    m_defaultVariant = -1;
    m_mode = mode;
    m_building = building;
    building->SetSelected(true);
    // Called directly rather than through ChangeMode, so the first page appears without the tween.
    // It reads m_mode and m_building, which must be set before it.
    SwapMode();
    InitDialog();
    // Cleared for the new opening, so that its closing deselects the building again.
    m_switchingToSuperchargeDialog = false;
}

// Without a tween the dialog never counts as busy.
bool DialogBuildingStatus::IsBusy() const {
    const platform::TweenAnimation* tween = m_transitionTween.Get();
    return tween != nullptr && tween->IsPlaying();
}

// A dialog opened on top hides this one while it is still stacked; closing and replacing take it off the
// stack before hiding it.
bool DialogBuildingStatus::IsCovered() const {
    if (UIController::Instance == nullptr) {
        return false;
    }
    const std::vector<std::string> stack = UIController::Instance->StackNames();
    return std::find(stack.begin(), stack.end(), MenuName()) != stack.end();
}

void DialogBuildingStatus::CloseSelf() {
    // With another dialog on top nothing is closed, so that dialog stays in place.
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}

void DialogBuildingStatus::OnShowUiElement() {
    // Uncovered again: the stores may have changed while another dialog was on top.
    if (m_building && !m_opening) {
        UpdateDialog();
    }
}

void DialogBuildingStatus::OnHideUiElement() {
    CancelInvoke(this, &DialogBuildingStatus::SwapMode);
    if (IsCovered()) {
        return;
    }
    ReleaseBuilding();
}

// The closing steps for the building on show: an unpaid preview undone (or a first landing's look kept
// with its relays), the selection and the sunlight dropped.
void DialogBuildingStatus::ReleaseBuilding() {
    // Runs before the null test, so the variant page is closed even when the building no longer
    // exists.
    CloseVariants();
    Building* building = m_building.Get();
    if (building == nullptr) {
        return;
    }
    // The building stays selected when the supercharge dialog takes over from this one. m_building
    // is not cleared here; a caller that needs it empty does that itself, as Open does.
    if (!m_switchingToSuperchargeDialog) {
        building->OnDeselected();
    }
    building->Model().SunEnabled = true;
}

void DialogBuildingStatus::Update() {
    if (IsInUse() && m_building) {
        UpdateDialog();
    }
}

void DialogBuildingStatus::OnButtonUpgrade() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    Building* building = m_building.Get();
    if (IsBusy() || building == nullptr || building->m_buildingLevelNext == nullptr) {
        return;
    }
    // A missing shop or currency store counts as holding nothing, so the check still runs, with 0
    // cards or 0 coins.
    const int cards =
        UIShop::Instance != nullptr ? UIShop::Instance->GetCardCount(building->m_entityType) : 0;
    const int coins = Currency::Instance != nullptr ? Currency::Instance->Coins() : 0;
    const auto shortage =
        BuildingStatusRules::CheckUpgrade(cards, coins, building->m_buildingLevelNext->m_cost);
    if (shortage == BuildingStatusRules::UpgradeShortage::None) {
        ConfirmUpgrade();
        return;
    }
    const BuildingStatusRules::ShortageMessage message = BuildingStatusRules::MessageFor(shortage);
    UIMessage::Show(message.Text, "", "Oops",
                    message.CoinIcon ? Currency::GetIcon(CurrencyType::Coins) : nullptr, nullptr);
}

void DialogBuildingStatus::ConfirmUpgrade() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    Building* building = m_building.Get();
    if (IsBusy() || building == nullptr || building->m_buildingLevelNext == nullptr ||
        UIShop::Instance == nullptr || Currency::Instance == nullptr) {
        return;
    }
    const BuildingLevel::Cost price = building->m_buildingLevelNext->m_cost;
    const int cards = UIShop::Instance->GetCardCount(building->m_entityType);
    // Cards and coins are checked together before either is taken, so a lack of coins does not
    // cost the player cards.
    if (BuildingStatusRules::CheckUpgrade(cards, Currency::Instance->Coins(), price) !=
        BuildingStatusRules::UpgradeShortage::None) {
        return;
    }
    UIShop::Instance->SpendCards(building->m_entityType, price.m_priceCards);
    Currency::Instance->TrySpend(CurrencyType::Coins, price.m_priceCoins, "building_upgrade");
    building->Upgrade();
    AudioManager::SoundPlay(AudioType::Fanfare1);
    // The price and next-level card are filled once per opening, so the dialog closes rather than
    // show the values of the level just left.
    CloseSelf();
}

void DialogBuildingStatus::CancelUpgrade() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (!IsBusy()) {
        ChangeMode(Mode::Info);
    }
}

void DialogBuildingStatus::OnButtonSupercharge() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    Building* building = m_building.Get();
    if (IsBusy() || building == nullptr || building->Supercharge().InProgress() ||
        UIController::Instance == nullptr) {
        return;
    }
    // Must be set before the replacement, because that hides this dialog and ReleaseBuilding reads
    // the flag on the way.
    m_switchingToSuperchargeDialog = true;
    UIController::Instance->ReplaceDialog("DialogSupercharge", false);
}

void DialogBuildingStatus::OnButtonMove() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    Building* building = m_building.Get();
    if (IsBusy() || building == nullptr) {
        return;
    }
    // Closing comes first, so that the deselection in ReleaseBuilding happens before the building
    // is picked up for moving and not after. The local pointer keeps the building at hand
    // meanwhile.
    CloseSelf();
    if (BuildingPlacement::Instance != nullptr) {
        BuildingPlacement::Instance->LongTouch_Edit(building);
        BuildingPlacement::Instance->TouchOff(nullptr, true);
    }
}

void DialogBuildingStatus::OnParkingBayClicked(int index) {
    AudioManager::SoundPlay(AudioType::ClickButton);
    Building* building = m_building.Get();
    // The index counts assigned vehicles, not bays: with 2 cars in 4 bays, 0 and 1 open a
    // citizen's thoughts while 2 and 3 do nothing.
    if (building == nullptr || index < 0 || index >= building->m_carParks.NumVehiclesAssigned()) {
        return;
    }
    if (DialogCitizenThoughts::Instance != nullptr) {
        DialogCitizenThoughts::Instance->Show(building->m_carParks.GetAssignedVehicle(index));
    }
}

void DialogBuildingStatus::ChangeMode(Mode newMode) {
    m_mode = newMode;
    platform::TweenAnimation* tween = m_transitionTween.Get();
    if (tween == nullptr) {
        SwapMode();
        return;
    }
    CancelInvoke(this, &DialogBuildingStatus::SwapMode);
    // The pages change places half-way through the tween: one lasting 0.4 seconds swaps them after
    // 0.2. Cancelling first leaves a single swap pending when the mode changes twice in a row.
    Invoke(this, &DialogBuildingStatus::SwapMode, tween->TotalDuration() * 0.5f);
    tween->Restart();
    tween->Play();
}

// Applies whatever m_mode holds when it runs, not what it held when the swap was scheduled. Each
// page is prepared before the roots are switched, and exactly one of the two roots is asked to be
// active.
void DialogBuildingStatus::SwapMode() {
    const bool variants = m_mode == Mode::Variants;
    if (variants) {
        SetupVariants();
    } else {
        ClearVariants();
        SetupVariantButton();
        FillTitle();
    }
    if (platform::GameObject* root = m_variantsRoot.Get()) {
        root->SetActive(variants);
    }
    if (platform::GameObject* root = m_statusRoot.Get()) {
        root->SetActive(!variants);
    }
}
