/*
 * Stores arrival and departure as absolute moments on the city clock and derives the countdowns
 * from them on demand, so nothing has to be ticked. The durations come from the delivery data of
 * the vehicle type, which SetEntityType looks up and the setters then use. Without a vehicle
 * database, vehicle data or delivery data they read as 0.
 */
#include "vehicles/DeliverySpawnData.h"

#include "services/GameTime.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Without a clock the time reads 0, so a countdown then equals the stored moment itself.
double CityLifeTime() {
    return GameTime::Instance != nullptr ? GameTime::Instance->CityLifeTime() : 0.0;
}

double SecsUntil(double time) {
    return time > 0.0 ? time - CityLifeTime() : DeliverySpawnData::kUnscheduledSecs;
}

// A damaged save or a clock far ahead can put the time outside an int's range; it stands at the edge.
int WholeSecsUntil(double time) {
    // Rounding up keeps a started second on display: 0.2 s left reads 1, and 0 appears only once
    // the moment is reached.
    const double seconds = std::ceil(SecsUntil(time));
    // NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(seconds)) {
        return 0;
    }
    return static_cast<int>(std::clamp(seconds, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

const DeliveryData* DataOf(const VehicleData* vehicleData) {
    return vehicleData != nullptr ? vehicleData->GetDeliveryData() : nullptr;
}

} // namespace

// Changing the type also cancels any schedule, so times have to be set after this call.
void DeliverySpawnData::SetEntityType(EntityType entityType) {
    m_vehicleData = VehicleDatabase::Instance != nullptr
                        ? VehicleDatabase::Instance->GetVehicleData(entityType)
                        : nullptr;
    TimeOfArrival = 0.0;
    TimeOfDeparture = 0.0;
}

float DeliverySpawnData::SecsEnRoute() const {
    const DeliveryData* data = DataOf(m_vehicleData);
    return data != nullptr ? data->EnRouteTime.Seconds() : 0.0f;
}

float DeliverySpawnData::SecsAvailable() const {
    const DeliveryData* data = DataOf(m_vehicleData);
    return data != nullptr ? data->AvailableTime.Seconds() : 0.0f;
}

float DeliverySpawnData::SecsUntilArrival() const {
    return static_cast<float>(SecsUntil(TimeOfArrival));
}

int DeliverySpawnData::SecsUntilArrival_Int() const {
    return WholeSecsUntil(TimeOfArrival);
}

float DeliverySpawnData::SecsUntilDeparture() const {
    return static_cast<float>(SecsUntil(TimeOfDeparture));
}

int DeliverySpawnData::SecsUntilDeparture_Int() const {
    return WholeSecsUntil(TimeOfDeparture);
}

void DeliverySpawnData::Reset(double timeOfArrival, double timeOfDeparture) {
    TimeOfArrival = timeOfArrival;
    TimeOfDeparture = timeOfDeparture;
}

void DeliverySpawnData::SetSecsUntilArrival(float seconds, bool isDeparting) {
    TimeOfArrival = CityLifeTime() + seconds;
    // Departure counts from the arrival, not from now: at clock 1000 with 300 s to drive and 600 s
    // available, the truck arrives at 1300 and leaves at 1900. When it is not departing, 0 marks
    // the departure as unscheduled.
    TimeOfDeparture = isDeparting ? TimeOfArrival + SecsAvailable() : 0.0;
}

void DeliverySpawnData::SetDefaultSecsUntilArrival(bool isDeparting) {
    SetSecsUntilArrival(SecsEnRoute(), isDeparting);
}
