#pragma once

#include "core/Vector2i.h"
#include "platform/math/Vector3.h"

// The map's tile grid as the effects need it: where a tile's centre lies and how wide a tile is.
class TileGridPort {
public:
    // Set while the implementing scene singleton lives; null means no map.
    static inline TileGridPort* Instance = nullptr;

    virtual platform::Vector3 TileCentre(Vector2i tile) const = 0;
    virtual float TileWidth() const = 0;

protected:
    ~TileGridPort() = default;
};
