#pragma once

#include "buildings/ResourceType.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/EntityType.h"
#include "hud/RewardTargets.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"
#include "progression/CurrencyType.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Transform;
}

class UIIconSeek;

// The reward fly-in: icons pop up where a reward was earned, fly to the HUD element of its kind, and the
// model is told when the first icon of a hand-in lands, which credits the whole reward then. The amounts in
// the air are the model's (pending in Currency, Resource, CardManager and the reward spawner, and saved from
// there); this only animates them. A scene singleton on the HUD canvas, laid out at its centre.
class HUDResourcesGained
    : public platform::SceneSingleton<HUDResourcesGained, platform::Component, ResourcesGainedPort> {
public:
    static constexpr int PoolCount = 30;

    // One hand-in whose reward is still in the air; exactly one of the three types is set.
    struct ResourceDeployment {
        std::vector<platform::Ref<UIIconSeek>> m_icons;
        int m_amount = 0;
        ResourceType m_resourceType = ResourceType::None;
        CurrencyType m_currencyType = CurrencyType::None;
        EntityType m_entityType = EntityType::None;
        int m_slot = 0;
    };

    // The icon template; empty (or unknown) builds a plain icon.
    std::string m_iconPrefab;
    platform::Vector3 m_randomSpread;
    float m_iconsPerResource = 0.1f;
    float m_iconsPerCoins = 1.0f;
    float m_delay = 1.5f;
    float m_scaleTimeMin = 0.1f;
    float m_scaleTimeMax = 0.2f;
    float m_seekSpeedMin = 0.5f;
    float m_seekSpeedMax = 0.8f;
    float m_animSpeed = 0.1f;
    int m_coinCollectAudioFreq = 8;
    int m_maxIcons = 20;

    // Each answers false when there is nothing to fly (no amount, no type).
    bool Deploy(ResourceType resource, int amount, platform::Vector3 worldPos,
                platform::Transform* hudElement, bool spread) override;
    bool Deploy(CurrencyType currency, int amount, platform::Vector3 worldPos,
                platform::Transform* hudElement, const std::vector<platform::SpritePtr>& sprites,
                bool animate) override;
    // The spawner already holds the slot for the truck; its landing is reported with that slot.
    bool DeployTruck(EntityType entityType, int slot, platform::Vector3 worldPos,
                     platform::SpritePtr truckSprite) override;
    void DeployCard(EntityType entityType, int count, platform::Vector3 worldPos,
                    platform::Transform* hudElement, platform::SpritePtr sprite);
    // The simulation's card hand-in: to the HUD's card target, with the building's rarity sprite.
    bool DeployCards(EntityType cardType, int count, platform::Vector3 worldPos) override;

    // What the icons in the air carry.
    int GetRemainingResource(ResourceType resourceType) const;
    int GetRemainingCurrency(CurrencyType currencyType) const;
    EntityType GetRemainingTruck(int slot) const;
    // One pair per card hand-in in the air, in hand-in order.
    std::vector<std::pair<EntityType, int>> GetRemainingCards() const;
    int GetRemainingCards(EntityType cardType) const;

    void SeekFinished(UIIconSeek& seek);
    // Drops every hand-in and brings every icon home without a landing report: the unloaded session's save
    // already counted them and they must not land in the next one.
    void Reset() override;

    const std::vector<ResourceDeployment>& ActiveResources() const { return m_activeResources; }
    int PooledIconCount() const { return static_cast<int>(inActiveIcons.size()); }
    // Where a kind of reward flies: the HUD's element, else a fallback point on this canvas.
    platform::Transform* TargetFor(RewardTarget kind);

protected:
    void Awake() override;

private:
    UIIconSeek* TakeIcon();
    UIIconSeek* CreateIcon();
    platform::Vector3 StartPoint(platform::Vector3 worldPos) const;
    int IconCount(int amount, float perUnit) const;
    UIIconSeek& Launch(ResourceDeployment& record, platform::SpritePtr sprite, platform::Transform* target,
                       platform::Vector3 worldPos);
    void Record(ResourceDeployment record);
    static void Credit(const ResourceDeployment& record);

    std::vector<platform::Ref<UIIconSeek>> inActiveIcons;
    std::vector<platform::Ref<UIIconSeek>> m_allIcons;
    std::vector<ResourceDeployment> m_activeResources;
    std::array<platform::Ref<platform::Transform>, 9> m_fallbackTargets;
};
