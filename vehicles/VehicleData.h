#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"

class CitizenData;
class DeliveryData;

// The editor record of one vehicle type. A citizen car carries a CitizenData beside it, a delivery truck a
// DeliveryData; Init finds them.
class VehicleData : public platform::Copyable<VehicleData> {
public:
    EntityType m_entityType = EntityType::None;

    // Looks up the data components on the same object; either may be absent.
    void Init();
    CitizenData* GetCitizenData() const { return m_citizenData; }
    DeliveryData* GetDeliveryData() const { return m_deliveryData; }

private:
    DeliveryData* m_deliveryData = nullptr;
    CitizenData* m_citizenData = nullptr;
};
