/*
 * Prices expansion zones and carries out their purchase. One level, shared by the three zone
 * sizes, indexes the price list that matches the zone's size. BuyZone checks the balances, removes
 * the zone through ExpansionZones, pays through Currency and raises the level.
 */
#include "map/ExpansionTiers.h"

#include "buildings/Building.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "progression/Currency.h"

#include <algorithm>

void ExpansionTiers::RestoreExpansionsLevel(int savedLevel) {
    // A level equal to the longest list's length is legal: it means every entry has been used.
    // With lists of 3, 4 and 5 entries, a saved 7 becomes 5.
    const int clamped = std::clamp(savedLevel, 0, LongestList());
    if (clamped != savedLevel) {
        platform::Log::Warning(
            platform::Format("saved ExpansionsLevel {0} is out of range: using {1}", savedLevel, clamped));
    }
    m_expansionsLevel = clamped;
    // Works on the zone buildings already standing, so they must be restored before the level is.
    for (Building* zoneBuilding : ExpansionZones::AllZoneBuildings()) {
        ExpansionZones::SetupExpansionUnlock(*zoneBuilding);
    }
}

void ExpansionTiers::ResetForNewGame() {
    m_expansionsLevel = 0;
    ExpansionZones::LoadExpansionZone();
}

const std::vector<ExpansionTiers::ExpansionCost>& ExpansionTiers::Costs(ZoneSize zoneSize) const {
    switch (zoneSize) {
    case ZoneSize::Large:
        return m_largeZoneCosts;
    case ZoneSize::Medium:
        return m_mediumZoneCosts;
    default:
        return m_smallZoneCosts;
    }
}

int ExpansionTiers::LongestList() const {
    return static_cast<int>(
        std::max({m_smallZoneCosts.size(), m_mediumZoneCosts.size(), m_largeZoneCosts.size()}));
}

ExpansionTiers::ExpansionCost ExpansionTiers::GetCost(ZoneSize zoneSize) const {
    const std::vector<ExpansionCost>& costs = Costs(zoneSize);
    if (costs.empty()) {
        platform::Log::Error(
            platform::Format("no expansion costs for zone size {0}", static_cast<int>(zoneSize)));
        return {};
    }
    // More zones than a list prices keep the last (dearest) price instead of reading past the end.
    const size_t index = std::min(static_cast<size_t>(std::max(m_expansionsLevel, 0)), costs.size() - 1);
    return costs[index];
}

bool ExpansionTiers::IsPriced(ZoneSize zoneSize) const {
    return m_expansionsLevel >= 0 && static_cast<size_t>(m_expansionsLevel) < Costs(zoneSize).size();
}

int ExpansionTiers::GetPopulationCost(const Building& zone) const {
    return GetCost(ExpansionZones::GetExpansionZoneSize(zone)).population;
}

bool ExpansionTiers::CanAffordPopulation(const Building& zone) const {
    const int population = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    return population >= GetPopulationCost(zone);
}

// Population is not part of this check; CanAffordPopulation answers that.
bool ExpansionTiers::CanAffordZone(const Building& zone) const {
    if (Currency::Instance == nullptr) {
        return false;
    }
    const ZoneSize size = ExpansionZones::GetExpansionZoneSize(zone);
    if (!IsPriced(size)) {
        return false;
    }
    const ExpansionCost cost = GetCost(size);
    return Currency::Instance->ExpansionCards() >= cost.cards && Currency::Instance->Coins() >= cost.coins;
}

bool ExpansionTiers::BuyZone(const Building& zone) {
    if (!zone.IsExpansionZone || !CanAffordZone(zone)) {
        return false;
    }
    // Read before the despawn, because the size is counted from the zone's standing buildings. The
    // zone passed in is one of those, so it is not used afterwards.
    const ExpansionCost cost = GetCost(ExpansionZones::GetExpansionZoneSize(zone));
    ExpansionZones::DespawnZone(zone.m_extraData);
    Currency::Instance->TrySpend(CurrencyType::Coins, cost.coins, "map_expansion");
    Currency::Instance->TrySpend(CurrencyType::ExpansionCards, cost.cards, "map_expansion");
    // One purchase moves all three lists on: after buying a small zone, the next large one is
    // priced by its next entry too.
    ++m_expansionsLevel;
    MapServices::MarkSavePending();
    return true;
}
