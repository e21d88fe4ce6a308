#pragma once

#include "platform/scene/Port.h"

class Vehicle;

// The dialogs the simulation opens or closes; the view knows them by its own menu names.
enum class DialogId {
    ExpansionZone,
    Shop,
    // The citizen waiting at the gate: accept or turn away.
    CarAsk,
    // A parked delivery truck's cards.
    RevealCards,
    // An advert-watch truck's offer.
    DeliveryTruckAsk,
    DeliveryReport,
    GoalDescription,
};

class DialogOpenerPort : public platform::Port<DialogOpenerPort> {
public:
    virtual void OpenDialog(DialogId /*dialog*/, bool /*instant*/) {}
    virtual void CloseDialog(DialogId /*dialog*/, bool /*instant*/) {}
    // A dialog about one vehicle, shown with its entity type.
    virtual void OpenVehicleDialog(DialogId /*dialog*/, Vehicle& /*vehicle*/) {}
    virtual bool IsOnScreen(DialogId /*dialog*/) const { return false; }

protected:
    ~DialogOpenerPort() = default;
};
