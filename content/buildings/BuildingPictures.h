#pragma once

#include "core/EntityType.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteImage.h"

class BuildingData;
class BuildingDatabase;

// The card pictures of the buildings, drawn from the same procedural model the city shows for that type,
// level and look: the main body, its moving parts and its ground plate, seen from the game's angle.
struct BuildingPictures {
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    static platform::SpriteImage Draw(EntityType type, int level, int variant, int tileSizeX, int tileSizeY);
    // Drawn once per look and kept in the sprite atlas.
    static platform::SpritePtr Sprite(const BuildingData& data, int level, int variant);
    // The database draws its missing icons through Sprite.
    static void Install(BuildingDatabase& database);
};
