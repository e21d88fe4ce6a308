#pragma once

#include "buildings/BuildingLevel.h"
#include "buildings/ResourceType.h"

#include <optional>
#include <string>
#include <string_view>

class Building;

// The decisions of the building status dialog that depend only on numbers, kept apart from its widgets.
namespace BuildingStatusRules {

enum class UpgradeShortage { None, Cards, Coins, CardsAndCoins };

struct ShortageMessage {
    std::string_view Text;
    bool CoinIcon = false;
};

// Each price is short only when strictly more than what is held.
UpgradeShortage CheckUpgrade(int cardsHeld, int coinsHeld, const BuildingLevel::Cost& price);
// The message box of a shortage; empty text for none.
ShortageMessage MessageFor(UpgradeShortage shortage);

// value / capacity clamped to 0..1; 0 for a capacity of 0 or less.
float FillOf(float value, float capacity);
// "+1.5hr Boost" for a gain of 5400 seconds.
std::string AttractionBoostText(int currentCapacity, int nextCapacity);
// The time until an attraction's store is full, as a clock.
std::string AttractionCountdown(float production, int capacity, int secondsToProduce);
// A full bar's icon blinks: shown 0.2 s, hidden 0.2 s.
bool IsIconShown(float fill, float time);
// A workplace shows the supercharge line; in the tutorial only a power workplace while the active
// tutorial step allows a supercharge.
bool ShowsSuperchargeLine(bool isWorkplace, bool tutorial, bool tutorialAllowsSupercharge,
                          ResourceType resourceType);

struct PeopleLabels {
    std::string_view Label;
    std::string_view Title;
};
// The bay label and next-level title by commute kind; none for other buildings.
std::optional<PeopleLabels> PeopleLabelsFor(const Building& building);

} // namespace BuildingStatusRules
