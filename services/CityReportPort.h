#pragma once

#include <string>

// The city's figures that analytics reports at the end of a game; the city implements it.
class CityReportPort {
public:
    // Set while the implementing scene singleton lives; null reports an empty city.
    static inline CityReportPort* Instance = nullptr;

    virtual int CityPopulation() const = 0;
    virtual int AutoDeliveriesArrived() const = 0;
    virtual int CitizensQueued() const = 0;
    // "unopened", "enroute", "unrequested" or "none".
    virtual std::string RewardDeliveryState() const = 0;
    virtual int CitizensNeedingBuildings() const = 0;
    virtual int DisconnectedCommuteBuildings() const = 0;

protected:
    ~CityReportPort() = default;
};
