#pragma once

#include "core/TimeLength.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace platform {
class Mesh;
}

// The editor description of one delivery truck type, beside its VehicleData: dialog title and icon, the
// meshes of its model, and how long it takes to arrive and may stay.
class DeliveryData : public platform::Copyable<DeliveryData> {
public:
    std::string m_name;
    platform::SpritePtr m_icon;
    std::shared_ptr<platform::Mesh> m_vehicleMesh;
    // Empty for trucks without separate lights.
    std::shared_ptr<platform::Mesh> m_lightsMesh;
    TimeLength EnRouteTime;
    TimeLength AvailableTime;
    int m_acceptPriceCoins = 0;
    std::string m_notes;
};
