#include "vehicles/VehicleData.h"

#include "vehicles/CitizenData.h"

void VehicleData::Init() {
    m_citizenData = GetComponent<CitizenData>();
}
