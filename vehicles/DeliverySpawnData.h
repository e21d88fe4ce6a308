#pragma once

#include "core/EntityType.h"

class VehicleData;

// The timing of one ordered or standing delivery truck on the city clock, with the countdowns the HUD and
// dialogs show. A time of 0 or less means nothing is scheduled.
class DeliverySpawnData {
public:
    // Shown for a countdown with nothing scheduled: one day.
    static constexpr float kUnscheduledSecs = 86400.0f;

    DeliverySpawnData() = default;
    explicit DeliverySpawnData(EntityType entityType) { SetEntityType(entityType); }

    void SetEntityType(EntityType entityType);

    float SecsEnRoute() const;
    float SecsAvailable() const;
    bool IsScheduledToArrive() const { return TimeOfArrival > 0.0; }
    bool IsScheduledToDepart() const { return TimeOfDeparture > 0.0; }
    // Negative once passed.
    float SecsUntilArrival() const;
    int SecsUntilArrival_Int() const;
    float SecsUntilDeparture() const;
    int SecsUntilDeparture_Int() const;

    void Reset(double timeOfArrival, double timeOfDeparture);
    void SetSecsUntilArrival(float seconds, bool isDeparting);
    void SetDefaultSecsUntilArrival(bool isDeparting);

    VehicleData* m_vehicleData = nullptr;
    double TimeOfArrival = 0.0;
    double TimeOfDeparture = 0.0;
};
