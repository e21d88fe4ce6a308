#pragma once

#include "core/EntityType.h"
#include "platform/ui/SpriteImage.h"

class BuildingDatabase;

// Drawn pictures of the card buildings: a little building in its family's colours on a soft backdrop,
// taller and wider with each level, so the cards read at phone size without rendered models.
struct CardPictures {
    static platform::SpriteImage Draw(EntityType type, int level);
    // Gives every level of every card building without a picture its drawn one.
    static void Assign(BuildingDatabase& database);
};
