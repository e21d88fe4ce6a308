#pragma once

#include "core/Vector2i.h"
#include "map/ExpansionTiers.h"

#include <vector>

class Building;
class ExpansionUnlock;

// The expansion zones on the map: zone buildings (farms that block the play grid) grouped by the zone
// number in their extra data. The buildings of a zone are always the active zone buildings under the map's
// other-buildings parent at the moment of the call. Every operation does nothing without a map.
struct ExpansionZones {
    // New city only: a landed zone building for every layout building under the map's zone layout.
    static void LoadExpansionZone();
    // Gives a restored zone building the unlock of the layout building at its position, once.
    static void SetupExpansionUnlock(Building& building);
    // The layout building at the building's world position, or null.
    static Building* GetPrefabExpansionZone(const Building& building);

    static std::vector<Building*> GetZoneBuildings(int zone);
    // Outlines every building of the zone on the channel (-1 removes it).
    static void SetZoneOutline(const Building& zone, int outlineIndex);
    static std::vector<Building*> AllZoneBuildings();
    // 3 buildings are Large, 2 Medium, any other count Small.
    static ExpansionTiers::ZoneSize GetExpansionZoneSize(const Building& zone);
    // One entry per zone building, in registration order: a zone of three buildings gives three.
    static std::vector<ExpansionTiers::ExpansionCost> GetExpansionCosts();

    // Some building of the zone borders free play-grid land.
    static bool IsNextToBuildArea(const Building& zone);
    // A tile along one of the footprint's four sides (corners excluded) is accessible.
    static bool IsNextToBuildArea(Vector2i tilePos, Vector2i tileSize);
    // In the play grid and holding no zone building.
    static bool IsAccessibleExpansion(int x, int y);

    static bool HasExpansionUnlock(const Building& zone);
    static ExpansionUnlock* FindExpansionUnlock(const Building& building);
    static void HighLightExpansionZone(const Building& zone);
    // Leaves the outline camera's dimming as it is.
    static void ClearExpansionZoneHighLight(const Building& zone);
    // Reveals the cards of the zone's unlocks and despawns its buildings.
    static void DespawnZone(int zone);
};
