#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Sprite.h"

#include <vector>

class UICard;

namespace platform {
class Image;
class TweenAnimation;
} // namespace platform

// One card dealt by the level-up dialog: after its delay it spins through the card-back sprites, then turns
// face up. The template holds the face hidden.
class LevelUpRevealCard : public platform::Component {
public:
    // Set by the content (the editor's fields).
    platform::Ref<UICard> m_UICard;
    platform::Ref<platform::Image> m_cardAnim;
    float m_animRate = 0.0018f;
    platform::Ref<platform::TweenAnimation> m_cardScaleUpAnim;
    platform::Ref<platform::TweenAnimation> m_scaleUpAnim;
    std::vector<platform::SpritePtr> m_sprites;

    // Fills the face from the building's record, then spins for spinLength seconds once delayLength has
    // passed.
    void Deploy(EntityType entityType, float spinLength, float delayLength);
    // Run by a delayed call when the delay has passed.
    void DelayDeploy();

    bool IsDeployed() const { return m_deployed; }
    bool IsCardShown() const { return m_cardShown; }
    int AnimIndex() const { return m_animIndex; }

    // A building's card face: title in its rarity's colour, its level-1 icon, the large frame of its rarity,
    // and its resource's icon (hidden when it has none). Shared with the population dialog.
    static void FillFace(UICard& card, EntityType entityType);

protected:
    void Update() override;

private:
    int m_animIndex = 0;
    float m_spinLength = 0.0f;
    float m_animTimer = 0.0f;
    float m_cardTimer = 0.0f;
    bool m_cardShown = false;
    bool m_deployed = false;
};
