#pragma once

#include "map/MapFixture.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <set>
#include <utility>

namespace carparks_test {

// A map and a bare object standing where a building of the footprint would stand: its origin at the centre
// of the footprint, turned by the heading.
class CarParksFixture : public map_test::MapFixture {
protected:
    static Vector2i Turned(Vector2i size, int heading) {
        return (heading / 90) % 2 == 0 ? size : Vector2i{size.y, size.x};
    }

    platform::Transform* Site(Vector2i tile, Vector2i size, int heading = 0) {
        platform::Transform* transform = platform::GameObject::Create("Site")->GetTransform();
        transform->SetPosition(map->TilePosToWorldPos(tile, Turned(size, heading)));
        transform->SetRotation(platform::Quaternion::Euler(0.0f, static_cast<float>(heading), 0.0f));
        return transform;
    }

    // The footprint's tiles in the world.
    static std::set<std::pair<int, int>> Footprint(Vector2i tile, Vector2i size, int heading) {
        const Vector2i turned = Turned(size, heading);
        std::set<std::pair<int, int>> tiles;
        for (int x = 0; x < turned.x; ++x) {
            for (int y = 0; y < turned.y; ++y) {
                tiles.insert({tile.x + x, tile.y + y});
            }
        }
        return tiles;
    }
};

} // namespace carparks_test
