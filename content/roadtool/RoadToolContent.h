#pragma once

class Map;
class RoadPlacement;

namespace platform {
class GameObject;
} // namespace platform

// The road tool's content: section colours, the demolishing colour, the three timing curves, and the
// templates of the invalid-road marker, the bulldozer, the direction arrows and the two particle systems.
struct RoadToolContent {
    static constexpr const char* kInvalidRoadTemplate = "InvalidRoad";
    static constexpr const char* kBulldozerTemplate = "Bulldozer";
    static constexpr const char* kArrowsTemplate = "RoadPlacementArrows";
    static constexpr const char* kRoadPlacementParticles = "RoadPlacement";
    static constexpr const char* kCleanUpParticles = "CleanUp";

    static void RegisterTemplates();
    // The editor values of the tool.
    static void Configure(RoadPlacement& tool);
    // Templates, the map's template names and the tool's object, created after the game controller so
    // that the tool's late step reads the touches sampled in the same frame.
    static RoadPlacement* Install(Map& map);
};
