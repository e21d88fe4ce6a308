#pragma once

#include "platform/scene/Port.h"

#include <string>

// The city's figures that analytics reports at the end of a game; the city implements it.
class CityReportPort : public platform::Port<CityReportPort> {
public:
    virtual int CityPopulation() const { return 0; }
    virtual int AutoDeliveriesArrived() const { return 0; }
    virtual int CitizensQueued() const { return 0; }
    // "unopened", "enroute", "unrequested" or "none".
    virtual std::string RewardDeliveryState() const { return "none"; }
    virtual int CitizensNeedingBuildings() const { return 0; }
    virtual int DisconnectedCommuteBuildings() const { return 0; }

protected:
    ~CityReportPort() = default;
};
