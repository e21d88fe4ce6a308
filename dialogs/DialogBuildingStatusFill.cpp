/*
 * Writes a building's figures, pictures and colours into the dialog's widgets. InitDialog runs
 * once per opening for what holds during it, such as the layout, card, price and next-level
 * picture, and ends with a first UpdateDialog. UpdateDialog then repeats every frame while the
 * dialog is in use, and when it is uncovered, for the stores, bays and supercharge button.
 * InitDialog and the methods under it count on the building, its data and its level being present,
 * which Open checks; UpdateDialog tests them again itself.
 */
#include "buildings/BuildingDatabase.h"
#include "buildings/Resource.h"
#include "core/Entity.h"
#include "dialogs/BuildingStatusRules.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UICard.h"
#include "dialogs/UIShop.h"
#include "hud/OrientationController.h"
#include "hud/UIButtonPressedLook.h"
#include "hud/UIInGameManager3D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"

#include <string>

using platform::Color;

namespace {

// This helper and the ones after it down to UpdateFill do nothing when the reference gives null,
// so their callers need no test of their own.
void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* live = text.Get()) {
        live->SetText(value);
    }
}

void SetSprite(const platform::Ref<platform::Image>& image, const platform::SpritePtr& sprite) {
    if (platform::Image* live = image.Get()) {
        live->SetSprite(sprite);
    }
}

void SetColor(const platform::Ref<platform::Image>& image, Color color) {
    if (platform::Image* live = image.Get()) {
        live->SetColor(color);
    }
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

// Switches the whole game object, unlike the SetEnabled calls in the per-frame updates, which
// touch only the image.
void SetShown(const platform::Ref<platform::Image>& image, bool shown) {
    if (platform::Image* live = image.Get()) {
        live->GetGameObject()->SetActive(shown);
    }
}

void SetHeight(const platform::Ref<platform::RectTransform>& rect, float height) {
    if (platform::RectTransform* live = rect.Get()) {
        live->SetSizeWithCurrentAnchors(platform::RectAxis::Vertical, height);
    }
}

// A filled image takes the share as its fill; any other image is stretched to that share of the length.
void UpdateFill(float percent, const platform::Ref<platform::Image>& image, float length) {
    platform::Image* live = image.Get();
    if (live == nullptr) {
        return;
    }
    if (live->Type() == platform::ImageType::Filled) {
        live->SetFillAmount(percent);
        return;
    }
    if (auto* rect = live->GetComponent<platform::RectTransform>()) {
        rect->SetSizeWithCurrentAnchors(platform::RectAxis::Horizontal, percent * length);
    }
}

EntityRarity RarityOf(const Building& building) {
    const EntityRarity rarity = building.m_buildingData->m_entityRarity;
    // A rarity outside the known four is treated as the lowest, so the card lookups in FillCard
    // only ever get one of those four.
    const bool known = rarity >= EntityRarity::Rarity0 && rarity <= EntityRarity::Rarity3;
    return known ? rarity : EntityRarity::Rarity0;
}

// Without a shop the building counts as having no cards, which FillNextLevel then shows as 0 of
// the price.
int CardsHeld(const Building& building) {
    return UIShop::Instance != nullptr ? UIShop::Instance->GetCardCount(building.m_entityType) : 0;
}

int CoinsHeld() {
    return Currency::Instance != nullptr ? Currency::Instance->Coins() : 0;
}

// The picture of the building's own look at that level.
platform::SpritePtr CardPicture(const Building& building, const BuildingLevel& level) {
    const BuildingData* data = building.m_buildingData;
    if (data == nullptr || BuildingDatabase::Instance == nullptr) {
        // Without building data or a database the level's own icon is used, which does not depend
        // on the chosen look.
        return level.m_icon;
    }
    // The level comes from the caller while the look comes from the building, so FillNextLevel can
    // show the next level in the look the building has now.
    return BuildingDatabase::Instance->GetIcon(*data, level.Level, building.m_variant);
}

// Without a goal manager this and IsTutorial are both false: no tutorial is running, and none
// gives leave.
bool TutorialAllowsSupercharge() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorialSuperchargeAllowed();
}

bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

} // namespace

// Needs a live building, which it uses untested; InitDialog calls it after Open has stored one.
// The kinds are tried in order and the first match wins, so a building flagged both workplace and
// service gets the work layout.
void DialogBuildingStatus::SetPositions() {
    const Building& building = *m_building.Get();
    if (building.IsWorkplaceBuilding) {
        ApplyPositions(m_workPositions);
    } else if (building.IsHouseBuilding) {
        ApplyPositions(m_restPositions);
    } else if (building.IsRecreationBuilding) {
        ApplyPositions(m_playPositions);
    } else if (building.IsAttraction) {
        ApplyPositions(m_attractionPositions);
    } else if (building.IsDecoration) {
        ApplyPositions(m_decorationPositions);
    } else if (building.IsService) {
        ApplyPositions(m_servicePositions);
    }
}

void DialogBuildingStatus::ApplyPositions(const UIPositions& positions) {
    SetHeight(m_dialogRoot, positions.m_dialogHeight);
    SetHeight(m_infoRoot, positions.m_infoContainerHeight);
    SetHeight(m_upgradeRoot, positions.m_upgradeContainerHeight);
    if (platform::RectTransform* move = m_moveRoot.Get()) {
        move->SetAnchoredPosition(positions.m_moveButtonPos);
    }
    if (platform::RectTransform* variant = m_variantRoot.Get()) {
        variant->SetAnchoredPosition(positions.m_variantButtonPos);
    }
    // Objects are switched on first and off second, so the disabled list has the last word.
    // Objects in neither list keep their state from the layout before, so each layout has to name
    // whatever another one changes.
    for (const auto& object : positions.m_enabledObjects) {
        SetActive(object, true);
    }
    for (const auto& object : positions.m_disabledObjects) {
        SetActive(object, false);
    }
}

// Sets only position and rotation, while ApplyPositions sets the height of the same root, so the
// two can run in either order.
void DialogBuildingStatus::ApplyPlacement(ScreenOrientation orientation) {
    platform::RectTransform* root = m_dialogRoot.Get();
    if (root == nullptr) {
        return;
    }
    root->SetAnchoredPosition(m_dialogPositions.GetPosition(orientation));
    root->GetTransform()->SetLocalEulerAngles(m_dialogPositions.GetRotation(orientation));
}

// A building titled Bakery at level 3 reads "Bakery Level 3". SwapMode calls this too whenever it
// lays out the status page, so the title is also written again on the way back from the variant
// page.
void DialogBuildingStatus::FillTitle() {
    const Building* building = m_building.Get();
    if (building != nullptr && building->m_buildingData != nullptr) {
        SetText(m_textTitle,
                building->m_buildingData->m_title + " Level " + std::to_string(building->m_level));
    }
}

// Called by Open after SwapMode, with m_building set and its data and level known to be present.
// Several steps rely on earlier ones, so their order should be kept.
void DialogBuildingStatus::InitDialog() {
    Building& building = *m_building.Get();
    SetPositions();
    FillTitle();
    ChooseStatusIcon(building);
    ApplyPlacement(OrientationController::m_currentOrientation);
    const ResourceType resourceType = building.m_buildingData->m_resourceType;
    const bool hasResource = resourceType != ResourceType::None;
    if (hasResource && Resource::Instance != nullptr) {
        m_resourceSprite = Resource::Instance->GetIcon(resourceType);
        SetSprite(m_infoProductionIcon, m_resourceSprite);
        SetSprite(m_upgradeProductionIcon, m_resourceSprite);
    }
    SetSprite(m_taxIcon, Currency::GetIcon(CurrencyType::Coins));
    SetColor(m_taxIcon, Color::White());
    FillCard(building);
    // Set on every opening, since the dialog is reused: a building without a resource must hide
    // the icon that an earlier one showed.
    SetShown(m_resourceIcon, hasResource);
    if (hasResource) {
        SetSprite(m_resourceIcon, m_resourceSprite);
    }
    // Must come before FillExtraInfo. At the last level this empties the extra title and value,
    // and FillExtraInfo then writes them again for a service building; the other way round they
    // would stay empty.
    FillNextLevel(building);
    FillExtraInfo(building);
    FillSuperchargeLine(building);
    // Comes after the layout and placement, because the framing measures where the dialog and its
    // target are on screen.
    FrameBuilding();
    // Fills the changing figures at once, so the dialog does not wait for the next Update with the
    // previous building's numbers.
    UpdateDialog();
}

void DialogBuildingStatus::FillCard(const Building& building) {
    const EntityRarity rarity = RarityOf(building);
    const CardManager* cards = CardManager::Instance;
    UICard* card = m_UICard.Get();
    // The count and the name need no card manager, so they are written before the method gives up
    // for lack of one.
    if (card != nullptr) {
        SetText(card->Count, "x" + std::to_string(CardsHeld(building)));
        SetText(card->Name, building.m_buildingData->m_title);
    }
    if (cards == nullptr) {
        return;
    }
    // Every icon in the list gets the same picture, that of the building's rarity.
    for (const auto& icon : m_cardIcons) {
        SetSprite(icon, cards->GetLargeCardRaritySprite(rarity));
    }
    SetText(m_rarityText, cards->GetRarityName(rarity));
    SetText(m_typeText, cards->GetBuilingTypeName(&building));
    SetSprite(m_typeIcon, cards->GetBuilingTypeSprite(&building));
    const Color rarityColor = cards->GetRarityColor(rarity);
    SetColor(m_titleBackground, rarityColor);
    SetColor(m_upgradeBackground, rarityColor);
    if (card != nullptr && card->Name) {
        card->Name->SetColor(rarityColor);
    }
    // Content without rarity pictures keeps the panel's own card picture.
    if (platform::SpritePtr stack = cards->GetCardsRaritySprite(rarity)) {
        SetSprite(m_cardImage, stack);
    }
}

void DialogBuildingStatus::SetUpgradeSprites(const platform::SpritePtr& idle,
                                             const platform::SpritePtr& pressed) {
    // The picture goes to the image at once and to the pressed look for later presses. Passing the
    // same sprite twice gives the button one picture for both states.
    SetSprite(m_upgradeButtonImage, idle);
    platform::Button* button = m_upgradeButton.Get();
    if (button == nullptr) {
        return;
    }
    if (auto* look = button->GetComponent<UIButtonPressedLook>()) {
        look->m_normal = idle;
        look->m_pressed = pressed;
    }
}

// Has two outcomes: at the last level it shows the building as fully upgraded and returns early,
// otherwise it shows price, cards and whether they suffice. Both set the two state objects and the
// button's sprites, so nothing of them is left over from an earlier building.
void DialogBuildingStatus::FillNextLevel(const Building& building) {
    UICard* card = m_UICard.Get();
    const BuildingLevel* next = building.m_buildingLevelNext;
    if (next == nullptr) {
        SetText(m_extraTitle, "");
        SetText(m_extraValue, "");
        SetUpgradeSprites(m_fullyUpgradedSprite, m_fullyUpgradedSprite);
        SetActive(m_upgradeAvailableObject, false);
        SetActive(m_fullyUpgradeObject, true);
        if (card != nullptr) {
            // There is no next picture to promise, so the card shows the level the building has.
            SetSprite(card->Icon, CardPicture(building, *building.m_buildingLevel));
        }
        return;
    }
    if (card != nullptr) {
        SetSprite(card->Icon, CardPicture(building, *next));
    }
    const int cards = CardsHeld(building);
    const BuildingLevel::Cost& price = next->m_cost;
    UpdateFill(BuildingStatusRules::FillOf(static_cast<float>(cards), static_cast<float>(price.m_priceCards)),
               m_requiredCardsFill, m_cardFillLength);
    // The count is not capped at the price: 12 cards held against 10 needed reads "12/10".
    SetText(m_textRequiredCards, std::to_string(cards) + "/" + std::to_string(price.m_priceCards));
    SetText(m_priceCoins, BuildingLevel::FormatPrice(price.m_priceCoins));
    SetActive(m_upgradeAvailableObject, true);
    SetActive(m_fullyUpgradeObject, false);
    // Uses the same check as OnButtonUpgrade, so the button's look and its answer agree for the
    // same holdings. The look is decided once per opening; ConfirmUpgrade checks again before
    // anything is spent.
    const bool affordable = BuildingStatusRules::CheckUpgrade(cards, CoinsHeld(), price) ==
                            BuildingStatusRules::UpgradeShortage::None;
    if (affordable) {
        SetUpgradeSprites(m_upgradeAvailableSprite, m_upgradeAvailableDownSprite);
    } else {
        // Only the picture changes. The button still takes the press, and OnButtonUpgrade then
        // tells the player what is short.
        SetUpgradeSprites(m_fullyUpgradedSprite, m_fullyUpgradedSprite);
    }
    SetColor(m_coinBackground, affordable ? m_upgradeAvailableColor : m_upgradeUnAvailableColor);
    // For an attraction the extra line compares the production capacity of this level with that of
    // the next.
    if (building.m_buildingData->m_resourceType == ResourceType::Attraction) {
        SetText(m_extraValue, BuildingStatusRules::AttractionBoostText(
                                  building.m_buildingLevel->m_resourceSupply.m_productionCapacity,
                                  next->m_resourceSupply.m_productionCapacity));
        SetText(m_extraTitle, "New Citizen Arrival");
    }
}

void DialogBuildingStatus::FillSuperchargeLine(const Building& building) {
    const bool shown = BuildingStatusRules::ShowsSuperchargeLine(building.IsWorkplaceBuilding, IsTutorial(),
                                                                 TutorialAllowsSupercharge(),
                                                                 building.m_buildingData->m_resourceType);
    // The label is written only when the line is shown, but the active state is set either way, so
    // a line left over from an earlier building disappears.
    if (shown) {
        SetText(m_extraShiftButtonText, "SUPERCHARGE");
    }
    SetActive(m_extraShiftRoot, shown);
}

void DialogBuildingStatus::ChooseStatusIcon(const Building& building) {
    platform::Image* icon = m_statusIcon.Get();
    if (icon == nullptr) {
        return;
    }
    icon->GetGameObject()->SetActive(false);
    const UIInGameManager3D* markers = UIInGameManager3D::Instance;
    if (markers == nullptr) {
        return;
    }
    if (!building.IsConnectedToRoad) {
        icon->SetSprite(markers->StatusSprite(Building::StatusType::NoRoad));
    } else if (!building.IsConnectedToCity) {
        icon->SetSprite(markers->StatusSprite(Building::StatusType::NoConnection));
    } else if (building.PowerLevel() <= 0.0f) {
        icon->SetSprite(markers->StatusSprite(Building::StatusType::NoPower));
    } else if (building.IsUnoccupied()) {
        icon->SetSprite(markers->StatusSprite(Building::StatusType::NoCitizens));
    }
}

// The next level's value is read from its template, which is built for the read, so it is filled once per
// opening; an upgrade closes the dialog.
void DialogBuildingStatus::FillExtraInfo(const Building& building) {
    // Other kinds keep what FillNextLevel has just written to the extra line.
    if (!Entity::IsServiceBuilding(building.m_entityType)) {
        return;
    }
    SetText(m_extraTitle, building.GetInfo1Title());
    const std::string value = building.GetUpgradeInfo1Value();
    // A value of 12 reads "+12"; an empty value stays empty instead of leaving a lone plus sign.
    SetText(m_extraValue, value.empty() ? std::string() : "+" + value);
}

// Tests everything again, although Open did so, because it also runs long afterwards from Update
// and OnShowUiElement, when the building may be gone.
void DialogBuildingStatus::UpdateDialog() {
    const Building* building = m_building.Get();
    if (building == nullptr || building->m_buildingData == nullptr || building->m_buildingLevel == nullptr) {
        return;
    }
    UpdateProduction(*building);
    UpdateCoins(*building);
    UpdateBays(*building);
    UpdateNextLevel(*building);
    UpdateSuperchargeLine(*building);
}

void DialogBuildingStatus::UpdateProduction(const Building& building) {
    const ResourceType type = building.m_buildingData->m_resourceType;
    if (type == ResourceType::None) {
        return;
    }
    const BuildingLevel::ResourceSupply& supply = building.m_buildingLevel->m_resourceSupply;
    const float fill = BuildingStatusRules::FillOf(building.m_resourceProduction,
                                                   static_cast<float>(supply.m_productionCapacity));
    UpdateFill(fill, m_resourceFill, m_statusFillLength);
    // An attraction shows a countdown worked out from its progress, capacity and production time;
    // other resources show the amount against the capacity.
    if (type == ResourceType::Attraction) {
        SetText(m_resourceProgress, BuildingStatusRules::AttractionCountdown(building.m_resourceProduction,
                                                                             supply.m_productionCapacity,
                                                                             supply.m_secondsToProduce));
    } else {
        // The cast drops the fraction in the text only: 7.9 of 20 reads "7/20" while the bar is
        // drawn from 7.9. The text therefore shows a full store only once the store really is
        // full.
        SetText(m_resourceProgress, std::to_string(static_cast<int>(building.m_resourceProduction)) + "/" +
                                        std::to_string(supply.m_productionCapacity));
    }
    if (platform::Image* icon = m_infoProductionIcon.Get()) {
        // Whether the icon shows depends on the fill and on unscaled time, so pausing or speeding
        // up the game does not alter its rhythm.
        icon->SetEnabled(BuildingStatusRules::IsIconShown(fill, platform::Time::UnscaledTime()));
    }
}

void DialogBuildingStatus::UpdateCoins(const Building& building) {
    const int capacity = building.m_buildingLevel->m_coinSupply.m_productionCapacity;
    const float fill = BuildingStatusRules::FillOf(building.m_coinProduction, static_cast<float>(capacity));
    UpdateFill(fill, m_taxFill, m_statusFillLength);
    // As with the resource, whole coins are shown and the fraction is dropped, while the bar uses
    // the exact amount.
    SetText(m_taxProgress,
            std::to_string(static_cast<int>(building.m_coinProduction)) + "/" + std::to_string(capacity));
    if (platform::Image* icon = m_taxIcon.Get()) {
        icon->SetEnabled(BuildingStatusRules::IsIconShown(fill, platform::Time::UnscaledTime()));
    }
}

void DialogBuildingStatus::UpdateBays(const Building& building) {
    const int bays = building.m_carParks.NumBays();
    const int assigned = building.m_carParks.NumVehiclesAssigned();
    // The bar is drawn for every building, before the tests below; only the texts are kept to
    // commute buildings that have labels.
    UpdateFill(BuildingStatusRules::FillOf(static_cast<float>(assigned), static_cast<float>(bays)),
               m_peopleFill, m_statusFillLength);
    if (!building.IsCommuteBuilding) {
        return;
    }
    const auto labels = BuildingStatusRules::PeopleLabelsFor(building);
    if (!labels) {
        return;
    }
    SetText(m_upgradePeopleTitle, std::string(labels->Title));
    if (building.IsWorkplaceBuilding) {
        SetText(m_upgradeProductionTitle, "Production");
    }
    // Label and numbers are joined without a space, so any separator has to be part of the label:
    // "Workers: " with 2 of 4 reads "Workers: 2/4".
    SetText(m_peopleText, std::string(labels->Label) + std::to_string(assigned) + "/" + std::to_string(bays));
}

void DialogBuildingStatus::UpdateNextLevel(const Building& building) {
    const BuildingLevel* next = building.m_buildingLevelNext;
    if (next == nullptr) {
        SetText(m_upgradePeopleNext, "");
        return;
    }
    // The next level's full capacity, not the gain: going from 100 to 150 shows 150.
    SetText(m_upgradeTaxNext, std::to_string(next->m_coinSupply.m_productionCapacity));
    if (building.IsWorkplaceBuilding) {
        SetText(m_upgradeProductionNext, std::to_string(next->m_resourceSupply.m_productionCapacity));
    }
    // Counts the parking bays of the next level, to be read against the bays of the present one in
    // m_peopleText.
    SetText(m_upgradePeopleNext, std::to_string(next->m_carParks.Count()));
}

void DialogBuildingStatus::UpdateSuperchargeLine(const Building& building) {
    const platform::GameObject* root = m_extraShiftRoot.Get();
    // ActiveInHierarchy also takes the parents into account, so the line is skipped when something
    // above it is switched off, not only when FillSuperchargeLine hid it.
    if (root == nullptr || !root->ActiveInHierarchy()) {
        return;
    }
    const bool inProgress = building.Supercharge().InProgress();
    if (platform::Button* button = m_overtimeButton.Get()) {
        // Checked every frame, so the button comes back by itself when a supercharge ends while
        // the dialog is open. OnButtonSupercharge makes the same test for a press that arrives
        // anyway.
        button->SetInteractable(!inProgress);
    }
    SetColor(m_extraShiftButtonImage, inProgress ? m_extraShiftButtonDisabled : m_extraShiftButtonEnabled);
    if (platform::Text* text = m_extraShiftButtonText.Get()) {
        text->SetColor(inProgress ? m_extraShiftButtonDisabled : Color::White());
    }
}
