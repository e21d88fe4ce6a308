#pragma once

#include "platform/scene/Port.h"

// The dialogs the simulation opens or closes; the view knows them by its own menu names.
enum class DialogId {
    ExpansionZone,
    Shop,
};

class DialogOpenerPort : public platform::Port<DialogOpenerPort> {
public:
    virtual void OpenDialog(DialogId /*dialog*/, bool /*instant*/) {}
    virtual void CloseDialog(DialogId /*dialog*/, bool /*instant*/) {}

protected:
    ~DialogOpenerPort() = default;
};
