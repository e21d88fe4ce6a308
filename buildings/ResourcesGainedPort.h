#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityType.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Port.h"
#include "platform/ui/Sprite.h"
#include "progression/CurrencyType.h"

#include <vector>

namespace platform {
class Transform;
}

// The reward fly-in the simulation hands its gains to. The simulation holds what is in the air as pending
// amounts and credits each hand-in when the fly-in reports it landed. A Deploy that answers false took
// nothing, so the caller credits at once: nothing earned is lost without a view.
class ResourcesGainedPort : public platform::Port<ResourcesGainedPort> {
public:
    virtual bool Deploy(ResourceType /*resource*/, int /*amount*/, platform::Vector3 /*worldPos*/,
                        platform::Transform* /*hudElement*/, bool /*spread*/) {
        return false;
    }
    virtual bool Deploy(CurrencyType /*currency*/, int /*amount*/, platform::Vector3 /*worldPos*/,
                        platform::Transform* /*hudElement*/,
                        const std::vector<platform::SpritePtr>& /*sprites*/, bool /*animate*/) {
        return false;
    }
    virtual bool DeployCards(EntityType /*cardType*/, int /*count*/, platform::Vector3 /*worldPos*/) {
        return false;
    }
    // A reward truck that holds the delivery slot; its landing is reported to
    // SpawnerRewardDeliveries::TruckArrived.
    virtual bool DeployTruck(EntityType /*truckType*/, int /*slot*/, platform::Vector3 /*worldPos*/,
                             platform::SpritePtr /*sprite*/) {
        return false;
    }
    // Brings every icon home without a landing report; the simulation drops its pending amounts itself.
    virtual void Reset() {}

protected:
    ~ResourcesGainedPort() = default;
};
