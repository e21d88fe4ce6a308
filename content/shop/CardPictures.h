#pragma once

#include "core/EntityType.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteImage.h"

// Drawn pictures of the card buildings: a little building in its family's colours on a soft backdrop,
// taller and wider with each level, so the cards read at phone size without rendered models.
struct CardPictures {
    static platform::SpriteImage Draw(EntityType type, int level);
    // Drawn once per type and level and kept in the sprite atlas.
    static platform::SpritePtr Sprite(EntityType type, int level);
};
