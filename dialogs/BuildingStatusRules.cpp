/*
 * Works out what the building status dialog shows: upgrade shortages and their messages, bar
 * fills, countdowns and labels. The functions keep no state and work from their arguments alone.
 * CheckUpgrade's result feeds MessageFor, and the countdown uses the same FillOf as a bar would.
 */
#include "dialogs/BuildingStatusRules.h"

#include "buildings/Building.h"
#include "core/TimeString.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>

namespace BuildingStatusRules {

UpgradeShortage CheckUpgrade(int cardsHeld, int coinsHeld, const BuildingLevel::Cost& price) {
    const bool coinsShort = coinsHeld < price.m_priceCoins;
    const bool cardsShort = cardsHeld < price.m_priceCards;
    if (coinsShort && cardsShort) {
        return UpgradeShortage::CardsAndCoins;
    }
    if (cardsShort) {
        return UpgradeShortage::Cards;
    }
    return coinsShort ? UpgradeShortage::Coins : UpgradeShortage::None;
}

ShortageMessage MessageFor(UpgradeShortage shortage) {
    switch (shortage) {
    case UpgradeShortage::CardsAndCoins:
        return {"Collect more cards and coins to upgrade this building", true};
    case UpgradeShortage::Cards:
        return {"Collect more cards to upgrade this building", false};
    case UpgradeShortage::Coins:
        return {"Collect more coins to upgrade this building", true};
    case UpgradeShortage::None:
        break;
    }
    // Reached for None, giving empty text and no coin icon.
    return {};
}

float FillOf(float value, float capacity) {
    // Written as a negation so that a NaN capacity also gives 0.
    if (!(capacity > 0.0f)) {
        return 0.0f;
    }
    return std::clamp(value / capacity, 0.0f, 1.0f);
}

std::string AttractionBoostText(int currentCapacity, int nextCapacity) {
    const float hours = static_cast<float>(nextCapacity - currentCapacity) / 3600.0f;
    return "+" + platform::Format("{0:0.0}", hours) + "hr Boost";
}

std::string AttractionCountdown(float production, int capacity, int secondsToProduce) {
    // FillOf's clamp keeps this within 0 to 1, so an overfull store gives 0 seconds, not a
    // negative time.
    const float left = 1.0f - FillOf(production, static_cast<float>(capacity));
    // Rounds up, so a started second still counts. With 50 of 200 stored and 3600 seconds to fill,
    // 0.75 * 3600 = 2700 seconds remain.
    const double seconds = std::ceil(static_cast<double>(left) * secondsToProduce);
    return TimeString::Clock(TimeString::WholeSeconds(seconds), ClockType::XDaysIfNonZero_HHMMSS);
}

bool IsIconShown(float fill, float time) {
    // Below full the icon stays on. At full, time 0.9 leaves 0.1 and shows it, while 1.1 leaves
    // 0.3 and hides it.
    return fill < 1.0f || std::fmod(time, 0.4f) < 0.2f;
}

bool ShowsSuperchargeLine(bool isWorkplace, bool tutorial, bool tutorialAllowsSupercharge,
                          ResourceType resourceType) {
    if (!isWorkplace) {
        return false;
    }
    return !tutorial || (tutorialAllowsSupercharge && resourceType == ResourceType::Power);
}

std::optional<PeopleLabels> PeopleLabelsFor(const Building& building) {
    // The first matching flag wins, so the order matters if a building carries several.
    if (building.IsWorkplaceBuilding) {
        return PeopleLabels{"Employees: ", "Employees"};
    }
    if (building.IsHouseBuilding) {
        return PeopleLabels{"Residents: ", "Residents"};
    }
    if (building.IsRecreationBuilding) {
        return PeopleLabels{"Patrons: ", "Patrons"};
    }
    return std::nullopt;
}

} // namespace BuildingStatusRules
