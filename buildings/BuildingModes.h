#pragma once

#include <cstdint>

// Where SetLanded puts a building: on its tile, or lifted for the placement tool.
enum class Landing { Landed, Lifted };

// What a road clean-up does besides despawning the roads no car park needs; flags, combined with |.
enum class RoadCleanUp : uint8_t {
    RemoveOnly = 0,
    RefreshBuildingConnections = 1,
    RefreshRoadsIfChanged = 2,
};

constexpr RoadCleanUp operator|(RoadCleanUp a, RoadCleanUp b) {
    return static_cast<RoadCleanUp>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr bool HasFlag(RoadCleanUp set, RoadCleanUp flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}
