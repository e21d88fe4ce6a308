#pragma once

#include "vehicles/VehicleComponent.h"

class Vehicle;

// The tap icon over a queued citizen's car or a waiting truck, shown while tapping it makes sense, and the
// dialog that fits the vehicle when the icon is tapped. Listed first on its vehicle, so it sees every
// message before the other behaviour.
class CollectComponent : public VehicleComponent {
public:
    // How far the first tutorial goal lets the front car's icon show.
    enum class FirstGoalGate {
        // The first tutorial goal is not running: no restriction.
        NotActive,
        // Off or still starting: hidden.
        Starting,
        // Shown only while the goal description is closed.
        InProgress,
        Complete,
    };

    enum class VehicleKind { QueuedCar, DeliveryTruck, AdWatchTruck };

    // Everything the icon rule reads, sampled each frame.
    struct IconState {
        VehicleKind Kind = VehicleKind::QueuedCar;
        bool ReadyToCollect = false;
        bool OnHighway = false;
        bool EditingBuilding = false;
        // Queued cars.
        int QueuePosition = 0;
        bool CarAskOnScreen = false;
        FirstGoalGate Gate = FirstGoalGate::NotActive;
        bool GoalDescriptionOnScreen = false;
        // Trucks.
        bool TruckDialogOnScreen = false;
        // Delivery trucks are collected in their bay only.
        bool Parked = false;
    };

    static bool IsIconVisible(const IconState& state);
    static void RegisterKind();

    void Init(Vehicle* baseVehicle) override;
    void Tick() override;
    void Message(VehicleMessage msg, const std::any& data) override;
    float GetSpeedScale() override { return 1.0f; }

    bool ReadyToCollect() const { return m_readyToCollect; }

private:
    VehicleKind Kind() const;
    IconState SampleState() const;
    void HideIcon();
    void AskToCollect();

    Vehicle* m_vehicle = nullptr;
    bool m_readyToCollect = false;
};
