#pragma once

namespace platform {
class Transform;
}

class DialogRevealCards;

// The card reveal: a panel with the heading, the rarity and kind panels, the card and its details, the
// road where the truck drives in, and the choice panel of the last card.
struct RevealCardsContent {
    static DialogRevealCards* Create(platform::Transform* canvas);
};
