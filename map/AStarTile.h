#pragma once

#include "core/Vector2i.h"

#include <cstdint>

// One cell of the A* grid: what stands on its tile and the state of the current search.
class AStarTile {
public:
    enum class BuildingType : int32_t {
        None = 0,
        WRPBuilding = 1,
        OtherBuilding = 2,
    };
    enum class RoadType : int32_t {
        None = 0,
        Road = 1,
        RoadUnderConstruction = 2,
    };

    AStarTile(int x, int y) : AStarTile(Vector2i{x, y}) {}
    explicit AStarTile(Vector2i pos) : m_pos(pos) {}

    // Search state back to "not reached"; with setEmpty also both types None.
    void Reset(bool setEmpty) {
        parent = nullptr;
        g = 0;
        h = -1;
        f = 0;
        open = -1;
        if (setEmpty) {
            m_buildingType = BuildingType::None;
            m_roadType = RoadType::None;
        }
    }

    bool IsAvailableForRoadPlacement() const { return m_buildingType == BuildingType::None; }
    bool IsAvailableForCommuteDriving() const { return m_roadType == RoadType::Road; }
    bool IsRoadUnderConstruction() const { return m_roadType == RoadType::RoadUnderConstruction; }

    Vector2i m_pos;
    BuildingType m_buildingType = BuildingType::None;
    RoadType m_roadType = RoadType::None;
    AStarTile* parent = nullptr;
    int g = 0;
    // -1 until computed in the current search.
    int h = -1;
    int f = 0;
    // -1 not yet reached, 1 open, 0 closed.
    int open = -1;

private:
    friend class AStar;

    // Position in the search's open heap; -1 when not in it.
    int32_t m_heapIndex = -1;
};
