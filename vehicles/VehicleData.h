#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"

class CitizenData;

// The editor record of one vehicle type; citizen cars carry a CitizenData beside it.
class VehicleData : public platform::Copyable<VehicleData> {
public:
    EntityType m_entityType = EntityType::None;

    // Looks up the data components on the same object.
    void Init();
    CitizenData* GetCitizenData() const { return m_citizenData; }

private:
    CitizenData* m_citizenData = nullptr;
};
