#pragma once

#include "core/Vector2i.h"
#include "support/Scenario.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace placement_test {

// The scenario of the placement tests: fingers are placed on tiles through the main camera as it stands in
// each frame, so a camera that glides does not move the finger's tile.
class PlacementScenario : public scenario::Scenario {
public:
    PlacementScenario();
    ~PlacementScenario();

    // One finger down on each tile in turn for `framesPerTile` frames, then one frame without it.
    void Stroke(const std::vector<Vector2i>& tiles, int framesPerTile = 2);
    // One finger held on the tile for the frames, without the lift.
    void Hold(Vector2i tile, int frames);
    // A frame without fingers.
    void Lift() { RunFrames(1); }

private:
    void FingerOn(Vector2i tile, int fingerId);

    int m_nextFinger = 100;
};

// The "Map" record of slot 1's file; null when the file cannot be read.
nlohmann::ordered_json SavedMap();

} // namespace placement_test
