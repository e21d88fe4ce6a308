#pragma once

#include "platform/scene/Port.h"

class Road;

// The road tool's panel: opened and closed with the tool, showing the selected road.
class RoadHudPort : public platform::Port<RoadHudPort> {
public:
    virtual void Open() {}
    virtual void Close() {}
    virtual void SetRoadSelection(Road* /*road*/) {}
    virtual void ClearRoadSelection() {}

protected:
    ~RoadHudPort() = default;
};
