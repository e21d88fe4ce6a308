#pragma once

#include "buildings/ResourceType.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/EntityType.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"
#include "progression/CurrencyType.h"

#include <vector>

namespace platform {
class Transform;
}

// The reward fly-in: icons fly from the world to the HUD and the whole amount is credited when the first
// icon arrives. Until the icons exist the least form credits at the next frame.
class HUDResourcesGained
    : public platform::SceneSingleton<HUDResourcesGained, platform::Component, ResourcesGainedPort> {
public:
    void Deploy(ResourceType resource, int amount, platform::Vector3 worldPos,
                platform::Transform* hudElement, bool spread) override;
    void Deploy(CurrencyType currency, int amount, platform::Vector3 worldPos,
                platform::Transform* hudElement, const std::vector<platform::SpritePtr>& sprites,
                bool animate) override;
    // Cards flying to the shop button; credited to the shop inventory on arrival.
    void DeployCards(EntityType cardType, int count, platform::Vector3 worldPos) override;
    // A reward truck flying to its delivery slot.
    void DeployTruck(EntityType truckType, int slot, platform::Vector3 worldPos);

    // Amounts in deployments not yet credited.
    int GetRemainingResource(ResourceType resourceType) const override;
    int GetRemainingCurrency(CurrencyType currencyType) const override;
    int GetRemainingCards(EntityType cardType) const;
    // The truck type flying towards the slot, None when none.
    EntityType GetRemainingTruck(int slot) const override;
    // Credits every deployment now.
    void CreditAll();
    // Drops what is still flying: the session's save has already counted it, and it must not land in the
    // next one.
    void Reset() override { m_deployments.clear(); }

protected:
    void Update() override;

private:
    enum class Kind { Resource, Currency, Cards, Truck };
    struct Deployment {
        Kind What = Kind::Resource;
        int Type = -1;
        int Amount = 0;
        int Slot = -1;
    };

    static void Credit(const Deployment& deployment);

    std::vector<Deployment> m_deployments;
};
