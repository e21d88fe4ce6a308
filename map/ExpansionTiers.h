#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"

#include <cstdint>
#include <vector>

class Building;

// The prices of the expansion zones and how many the city has bought. Each zone size has its own list,
// indexed by the number of zones bought so far, so every purchase makes the next zone dearer. A scene
// singleton.
class ExpansionTiers : public platform::SceneSingleton<ExpansionTiers, platform::Component> {
public:
    struct ExpansionCost {
        int32_t coins = 0;
        // Expansion cards.
        int32_t cards = 0;
        // Citizens the city must have.
        int32_t population = 0;

        bool operator==(const ExpansionCost&) const = default;
    };

    enum class ZoneSize : int32_t {
        Small = 0,
        Medium = 1,
        Large = 2,
    };

    std::vector<ExpansionCost> m_smallZoneCosts;
    std::vector<ExpansionCost> m_mediumZoneCosts;
    std::vector<ExpansionCost> m_largeZoneCosts;

    int ExpansionsLevel() const { return m_expansionsLevel; }
    // The saved level, checked: a negative one or one past every price list is logged and clamped.
    void RestoreExpansionsLevel(int savedLevel);
    // A new city: nothing bought, and the zones laid out from the map's layout.
    void ResetForNewGame();

    // The entry for the number of zones bought so far; past the end of the list the last entry is shown,
    // but such a zone cannot be bought (IsPriced).
    ExpansionCost GetCost(ZoneSize zoneSize) const;
    // The size's list has an entry for the number of zones bought so far.
    bool IsPriced(ZoneSize zoneSize) const;
    int GetPopulationCost(const Building& zone) const;
    bool CanAffordPopulation(const Building& zone) const;
    // Whether the zone is priced and the player holds the coins and expansion cards it costs now.
    bool CanAffordZone(const Building& zone) const;
    // Buys the zone of the building: its buildings go (revealing their unlocks), the coins and then the
    // expansion cards are spent and the next zone costs the next entry. False, changing nothing, when
    // the player is short of either or the price list has run out.
    bool BuyZone(const Building& zone);

private:
    const std::vector<ExpansionCost>& Costs(ZoneSize zoneSize) const;
    int LongestList() const;

    int m_expansionsLevel = 0;
};
