#pragma once

#include "core/EntityRarityDictionary.h"
#include "core/EntityTypeDictionary.h"
#include "platform/scene/Component.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/VehicleData.h"

// The table of vehicle types and citizen pools, built from the VehicleData and CitizenRarityData records
// below the database's object when it is created. A scene singleton; it must exist before the first
// vehicle is spawned.
class VehicleDatabase : public platform::Component {
public:
    static inline VehicleDatabase* Instance = nullptr;

    EntityTypeDictionary<VehicleData*> m_vehicleData;

    // Logs "no VehicleData for entity: <type>" and returns null when the type has no record.
    VehicleData* GetVehicleData(EntityType entityType) const;
    const EntityRarityDictionary<CitizenRarityData*>& CitizenData() const { return m_citizenData; }
    CitizenRarityData* GetCitizenRarityData(EntityRarity rarity) const;
    // Rebuilds both tables from the records below the object.
    void Init();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EntityRarityDictionary<CitizenRarityData*> m_citizenData;
};
