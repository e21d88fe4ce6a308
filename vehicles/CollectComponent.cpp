/*
 * Decides each frame whether a vehicle's collect icon shows, and opens the matching dialog when it
 * is tapped. Tick and AskToCollect both take a fresh SampleState and put it through IsIconVisible,
 * so a tap is judged by the same rule as the drawing. Init arms the icon, and the city enter and
 * leave messages disarm it through HideIcon. The rule itself reads nothing but the sampled state.
 */
#include "vehicles/CollectComponent.h"

#include "buildings/BuildingPlacement.h"
#include "buildings/DialogOpenerPort.h"
#include "progression/GoalManager.h"
#include "vehicles/QueueComponent.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleInfoPort.h"

namespace {

// Cars further back are refused before the tutorial gate is looked at: position 1 is hidden
// whatever the goal's state, while position 0 goes on to the switch.
bool QueuedCarAllowed(const CollectComponent::IconState& state) {
    if (state.CarAskOnScreen || state.QueuePosition > 0) {
        return false;
    }
    switch (state.Gate) {
    case CollectComponent::FirstGoalGate::Starting:
        return false;
    case CollectComponent::FirstGoalGate::InProgress:
        return !state.GoalDescriptionOnScreen;
    case CollectComponent::FirstGoalGate::NotActive:
    case CollectComponent::FirstGoalGate::Complete:
        return true;
    }
    return true;
}

// The first car waits until the first tutorial goal has introduced it.
CollectComponent::FirstGoalGate FirstGoalGateNow() {
    const GoalManager* goals = GoalManager::Instance;
    if (goals == nullptr || !goals->IsFirstTutorialGoalActive()) {
        return CollectComponent::FirstGoalGate::NotActive;
    }
    // Slot 0 is read only once the first tutorial goal is known to be active, so Off here means
    // not yet begun and holds the car back. States past InProgress fall to the default and lift
    // the restriction.
    switch (goals->SlotState(0)) {
    case GoalState::Off:
    case GoalState::Start1:
    case GoalState::Start2:
        return CollectComponent::FirstGoalGate::Starting;
    case GoalState::InProgress:
        return CollectComponent::FirstGoalGate::InProgress;
    default:
        return CollectComponent::FirstGoalGate::Complete;
    }
}

} // namespace

// The blockers common to all kinds come first, then the rule for the kind. A delivery truck must
// also be parked, whereas an ad truck may show its icon while still on its way.
bool CollectComponent::IsIconVisible(const IconState& state) {
    if (!state.ReadyToCollect || state.OnHighway || state.EditingBuilding) {
        return false;
    }
    switch (state.Kind) {
    case VehicleKind::QueuedCar:
        return QueuedCarAllowed(state);
    case VehicleKind::DeliveryTruck:
        return !state.TruckDialogOnScreen && state.Parked;
    case VehicleKind::AdWatchTruck:
        return !state.TruckDialogOnScreen;
    }
    return false;
}

void CollectComponent::RegisterKind() {
    VehicleComponentFactory::Register(VehicleComponentKind::Collect,
                                      &VehicleComponentFactory::Add<CollectComponent>);
}

void CollectComponent::Init(Vehicle* baseVehicle) {
    m_vehicle = baseVehicle;
    // The widget's collect button is bound to the vehicle when the widget is made, so nothing waits for it.
    m_readyToCollect = true;
}

CollectComponent::VehicleKind CollectComponent::Kind() const {
    switch (m_vehicle->m_driveType) {
    case Vehicle::DriveType::QueueCommute:
        return VehicleKind::QueuedCar;
    case Vehicle::DriveType::AdWatchDelivery:
        return VehicleKind::AdWatchTruck;
    default:
        return VehicleKind::DeliveryTruck;
    }
}

CollectComponent::IconState CollectComponent::SampleState() const {
    const DialogOpenerPort& dialogs = DialogOpenerPort::Get();
    IconState state;
    state.Kind = Kind();
    state.ReadyToCollect = m_readyToCollect;
    state.OnHighway = m_vehicle->IsOnHighway();
    state.EditingBuilding =
        BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
    // Having a queue component decides the kind here, whatever the drive type says. The early
    // return leaves the truck fields at their defaults, which is harmless because the queued car
    // rule does not read them.
    if (const auto* queue = dynamic_cast<const QueueComponent*>(m_vehicle->QueueComp())) {
        state.Kind = VehicleKind::QueuedCar;
        state.QueuePosition = queue->QueuePosition();
        state.CarAskOnScreen = dialogs.IsOnScreen(DialogId::CarAsk);
        state.Gate = FirstGoalGateNow();
        state.GoalDescriptionOnScreen = dialogs.IsOnScreen(DialogId::GoalDescription);
        return state;
    }
    state.TruckDialogOnScreen = dialogs.IsOnScreen(DialogId::DeliveryTruckAsk) ||
                                dialogs.IsOnScreen(DialogId::RevealCards) ||
                                dialogs.IsOnScreen(DialogId::DeliveryReport);
    state.Parked = m_vehicle->ParkedAtBuilding() != nullptr;
    return state;
}

void CollectComponent::Tick() {
    platform::Component* widget = m_vehicle->InfoWidget();
    if (widget == nullptr) {
        return;
    }
    if (!IsIconVisible(SampleState())) {
        VehicleInfoPort::Get().HideCollect(*widget);
        return;
    }
    const VehicleKind kind = Kind();
    // The icon follows the drive type: drive types other than QueueCommute and AdWatchDelivery get
    // the delivery sprite.
    const platform::SpritePtr& icon = kind == VehicleKind::QueuedCar      ? m_vehicle->m_newCitizenSprite
                                      : kind == VehicleKind::AdWatchTruck ? m_vehicle->m_adWatchSprite
                                                                          : m_vehicle->m_newDeliverySprite;
    VehicleInfoPort::Get().ShowCollect(*widget, icon);
}

// Clearing the flag is what makes the hiding last; hiding the widget alone would be undone by the
// next Tick whenever the other conditions allow the icon.
void CollectComponent::HideIcon() {
    m_readyToCollect = false;
    if (platform::Component* widget = m_vehicle->InfoWidget()) {
        VehicleInfoPort::Get().HideCollect(*widget);
    }
}

void CollectComponent::Message(VehicleMessage msg, const std::any& data) {
    (void)data;
    switch (msg) {
    case VehicleMessage::LeaveCity:
    case VehicleMessage::EnterCity:
        HideIcon();
        break;
    case VehicleMessage::AskToCollect:
        AskToCollect();
        break;
    default:
        break;
    }
}

void CollectComponent::AskToCollect() {
    // A tap answers only what the icon offers: a truck still driving in is not collected early.
    if (!IsIconVisible(SampleState())) {
        return;
    }
    // Both delivery types go straight to the card reveal, while queued cars and ad trucks first
    // open an ask dialog. Other drive types open nothing.
    switch (m_vehicle->m_driveType) {
    case Vehicle::DriveType::QueueCommute:
        DialogOpenerPort::Get().OpenVehicleDialog(DialogId::CarAsk, *m_vehicle);
        break;
    case Vehicle::DriveType::AutoDelivery:
    case Vehicle::DriveType::RewardDelivery:
        DialogOpenerPort::Get().OpenVehicleDialog(DialogId::RevealCards, *m_vehicle);
        break;
    case Vehicle::DriveType::AdWatchDelivery:
        DialogOpenerPort::Get().OpenVehicleDialog(DialogId::DeliveryTruckAsk, *m_vehicle);
        break;
    default:
        break;
    }
}
