#pragma once

#include "core/Vector2i.h"
#include "vehicles/VehicleComponent.h"

class Map;
class Vehicle;

// The behaviour of a newly arrived citizen's car at the city gate: it comes in from the right end of the
// highway, stops at its queue place on the entrance road and, once accepted, becomes a commuter; refused or
// timed out, it drives back to a random end of the highway and disappears.
class QueueComponent : public VehicleComponent, public VehicleDepartureHold {
public:
    static constexpr float TileLengthPerQueuePosition = 1.8f;
    // A leaving car whose way out cannot be built is removed after this long instead of standing for ever.
    static constexpr float kExitRouteGiveUpSecs = 30.0f;

    // Registers the behaviour for the queue kind of the drive types.
    static void RegisterKind();

    void Init(Vehicle* baseVehicle) override;
    void Tick() override;
    void Message(VehicleMessage msg, const std::any& data) override;
    float GetSpeedScale() override;

    int QueuePosition() const { return m_queuePosition; }
    bool IsLeaving() const override { return m_isLeaving; }
    // The distance along the entry route at which the car stops.
    float TargetDistance() const;

private:
    void GenerateEntryPath();
    void GenerateExitPath();
    void LeaveCity();
    void EnterCity();
    void Arrived();
    Vector2i TopLeftCorner() const;
    Vector2i TopRightCorner() const;

    Map* m_map = nullptr;
    Vehicle* m_vehicle = nullptr;
    int m_queuePosition = 0;
    bool m_isLeaving = false;
    bool m_initPath = false;
    bool m_snapToGate = false;
    float m_exitRouteMissingSecs = 0.0f;
};
