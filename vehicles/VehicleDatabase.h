#pragma once

#include "core/EntityRarityDictionary.h"
#include "core/EntityTypeDictionary.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/VehicleData.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class Transform;
}

// The table of vehicle types and the four citizen pools, built from the records below the trucks root and
// the pool objects when the database wakes, and checked against the entity type tables. A scene
// singleton; it must exist before the first vehicle is spawned.
class VehicleDatabase : public platform::Component {
public:
    static inline VehicleDatabase* Instance = nullptr;

    // The object template of every vehicle's model.
    std::string m_vehicleModelTemplate;
    // When unset at wake-up: the child named "DeliveryTrucks" and the pools found below the database.
    platform::Ref<platform::Transform> m_deliveryTrucksRoot;
    // Element i is the pool of rarity i.
    std::array<platform::Ref<CitizenRarityData>, 4> m_citizenPools;

    EntityTypeDictionary<VehicleData*> m_vehicleData;

    // Logs "no VehicleData found for <type>" and returns null when the type has no record.
    VehicleData* GetVehicleData(EntityType entityType) const;
    // Without logging.
    VehicleData* FindVehicleData(EntityType entityType) const;
    const EntityRarityDictionary<CitizenRarityData*>& CitizenData() const { return m_citizenData; }
    CitizenRarityData* GetCitizenRarityData(EntityRarity rarity) const;
    // Rebuilds both tables exactly as at creation.
    void Refresh() { Init(); }
    void Init();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FindRootsBelow();
    void RegisterTrucks(std::string& summary);
    void RegisterPool(EntityRarity rarity, std::string& summary);
    // False (with the duplicate error) when the type is registered already.
    bool Register(VehicleData* record, std::string& summary);

    EntityRarityDictionary<CitizenRarityData*> m_citizenData;
};
