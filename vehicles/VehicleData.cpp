/*
 * Caches the citizen and delivery components that sit beside a vehicle record.
 */
#include "vehicles/VehicleData.h"

#include "vehicles/CitizenData.h"
#include "vehicles/DeliveryData.h"

void VehicleData::Init() {
    m_deliveryData = GetComponent<DeliveryData>();
    m_citizenData = GetComponent<CitizenData>();
}
