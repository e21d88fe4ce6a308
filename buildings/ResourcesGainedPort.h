#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityType.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Sprite.h"
#include "progression/CurrencyType.h"

#include <vector>

namespace platform {
class Transform;
}

// The reward fly-in the simulation hands its gains to; what is still flying is not yet credited.
class ResourcesGainedPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline ResourcesGainedPort* Instance = nullptr;

    virtual void Deploy(ResourceType resource, int amount, platform::Vector3 worldPos,
                        platform::Transform* hudElement, bool spread) = 0;
    virtual void Deploy(CurrencyType currency, int amount, platform::Vector3 worldPos,
                        platform::Transform* hudElement, const std::vector<platform::SpritePtr>& sprites,
                        bool animate) = 0;
    virtual void DeployCards(EntityType cardType, int count, platform::Vector3 worldPos) = 0;
    virtual int GetRemainingResource(ResourceType resourceType) const = 0;
    virtual int GetRemainingCurrency(CurrencyType currencyType) const = 0;
    virtual EntityType GetRemainingTruck(int slot) const = 0;
    virtual void Reset() = 0;

protected:
    ~ResourcesGainedPort() = default;
};
