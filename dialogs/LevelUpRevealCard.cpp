/*
 * Deals a card in timed stages: Deploy fills the hidden face and starts a delayed call,
 * DelayDeploy shows the spinning back, and Update turns the sprites until the spin time is over
 * and then swaps back for face. The flags m_deployed and m_cardShown mark the stages, and Update
 * works only between the two. FillFace depends on none of this state, so other dialogs can use it
 * for their own cards.
 */
#include "dialogs/LevelUpRevealCard.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/Resource.h"
#include "dialogs/UICard.h"
#include "dialogs/UIShop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"

namespace {

void Restart(const platform::Ref<platform::TweenAnimation>& tween) {
    if (tween) {
        tween->Restart();
    }
}

void SetShown(const platform::Component* component, bool shown) {
    if (component != nullptr) {
        component->GetGameObject()->SetActive(shown);
    }
}

platform::SpritePtr LevelOneIcon(const BuildingData& data) {
    return BuildingDatabase::Instance != nullptr ? BuildingDatabase::Instance->GetIcon(data, 1) : nullptr;
}

} // namespace

void LevelUpRevealCard::FillFace(UICard& card, EntityType entityType) {
    const BuildingData* data = BuildingDatabase::Instance != nullptr
                                   ? BuildingDatabase::Instance->GetBuildingData(entityType)
                                   : nullptr;
    if (data == nullptr) {
        return;
    }
    card.SetBuilding(LevelOneIcon(*data), data->m_title);
    // Without a card manager the title and icon are still set, and the name's colour and the
    // border keep what they had.
    if (const CardManager* cards = CardManager::Instance) {
        if (card.Name) {
            card.Name->SetColor(cards->GetRarityColor(data->m_entityRarity));
        }
        if (card.Border) {
            card.Border->SetSprite(cards->GetLargeCardRaritySprite(data->m_entityRarity));
        }
    }
    if (platform::Image* icon = card.m_resourceIcon.Get()) {
        // The icon is also hidden when the Resource singleton is missing, since there is nowhere
        // to get its sprite from.
        const bool hasResource = data->m_resourceType != ResourceType::None && Resource::Instance != nullptr;
        icon->GetGameObject()->SetActive(hasResource);
        if (hasResource) {
            icon->SetSprite(Resource::Instance->GetIcon(data->m_resourceType));
        }
    }
}

void LevelUpRevealCard::Deploy(EntityType entityType, float spinLength, float delayLength) {
    m_spinLength = spinLength;
    if (UICard* card = m_UICard.Get()) {
        FillFace(*card, entityType);
    }
    m_animIndex = 0;
    m_animTimer = 0.0f;
    m_cardTimer = 0.0f;
    m_cardShown = false;
    if (platform::Image* spin = m_cardAnim.Get()) {
        SetShown(spin, false);
        spin->SetSprite(m_sprites.empty() ? nullptr : m_sprites.front());
    }
    Restart(m_scaleUpAnim);
    // Clearing the flag keeps Update idle during the delay, so the spin time starts counting only
    // after DelayDeploy.
    m_deployed = false;
    Invoke(this, &LevelUpRevealCard::DelayDeploy, delayLength);
}

void LevelUpRevealCard::DelayDeploy() {
    m_deployed = true;
    SetShown(m_cardAnim.Get(), true);
}

void LevelUpRevealCard::Update() {
    if (!m_deployed || m_cardShown) {
        return;
    }
    const float delta = platform::Time::DeltaTime();
    m_animTimer += delta;
    m_cardTimer += delta;
    if (m_cardTimer < m_spinLength) {
        // At most one sprite step is made per Update, and the leftover time is dropped. With the
        // default rate of 0.0018 and a frame of 0.016 seconds, the sprite changes once per frame,
        // not eight times. With four sprites the index runs 0, 1, 2, 3 and back to 0.
        if (m_animTimer > m_animRate && !m_sprites.empty()) {
            m_animTimer = 0.0f;
            m_animIndex = (m_animIndex + 1) % static_cast<int>(m_sprites.size());
            if (m_cardAnim) {
                m_cardAnim->SetSprite(m_sprites[static_cast<size_t>(m_animIndex)]);
            }
        }
        return;
    }
    // Set before the swap and never cleared by Update, so the face is revealed once per Deploy. A
    // spin length of 0 gets here on the first Update after the delay.
    m_cardShown = true;
    SetShown(m_UICard.Get(), true);
    Restart(m_cardScaleUpAnim);
    SetShown(m_cardAnim.Get(), false);
}
