#pragma once

#include "core/Vector2i.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Port.h"

// The map's tile grid as the effects need it: where a tile's centre lies and how wide a tile is.
class TileGridPort : public platform::Port<TileGridPort> {
public:
    // Without a map a tile is a unit square at its coordinates.
    virtual platform::Vector3 TileCentre(Vector2i tile) const {
        return {static_cast<float>(tile.x), 0.0f, static_cast<float>(tile.y)};
    }
    virtual float TileWidth() const { return 1.0f; }

protected:
    ~TileGridPort() = default;
};
