#pragma once

class Road;

// The road tool's panel: opened and closed with the tool, showing the selected road.
class RoadHudPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline RoadHudPort* Instance = nullptr;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void SetRoadSelection(Road* road) = 0;
    virtual void ClearRoadSelection() = 0;

protected:
    ~RoadHudPort() = default;
};
