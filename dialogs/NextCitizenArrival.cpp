/*
 * Turns the spawner's absolute arrival time into a countdown against the city clock, with
 * IsScheduled guarding the spawner's absence for the other two.
 */
#include "dialogs/NextCitizenArrival.h"

#include "vehicles/CitySession.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <cmath>

bool NextCitizenArrival::IsScheduled() {
    return SpawnerCitizenVehicles::Instance != nullptr &&
           SpawnerCitizenVehicles::Instance->TimeOfNextArrival() > 0.0;
}

float NextCitizenArrival::Secs() {
    if (!IsScheduled()) {
        return 0.0f;
    }
    return static_cast<float>(SpawnerCitizenVehicles::Instance->TimeOfNextArrival() -
                              CitySession::LifeTimeNow());
}

int NextCitizenArrival::SecsInt() {
    // Rounding up turns 12.1 into 13, so a part of a second still counts.
    return static_cast<int>(std::ceil(Secs()));
}
